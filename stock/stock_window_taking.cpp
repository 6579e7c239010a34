#include "stock/stock_window_taking.h"

#include "platform/db/database.h"
#include "platform/db/scratch.h"

#include <vector>

namespace stock {

Stocktaking::Stocktaking(db::Database& main, const StockFormMember& member) : main_(main), m_(member) {}

void Stocktaking::start()
{
    db::Transaction t(main_);
    main_.run(QStringLiteral("DELETE FROM %1").arg(m_.side().scratch));
    db::markFilledHere(main_, m_.side().scratch);
    t.commit();
}

QString Stocktaking::replacedMessage()
{
    return QStringLiteral("盘点明细已被另一个程序的盘点或数据导入替换，请重新导入盘点数据！");
}

bool Stocktaking::trimmedBarcodes(const QString& stats)
{
    return main_.value(QStringLiteral("SELECT 1 FROM %1 WHERE barcode <> trim(barcode) LIMIT 1").arg(stats)).isNull();
}

std::vector<Stocktaking::Step> Stocktaking::bookSteps(bool trimmed)
{
    const TakingMember& tm = *m_.taking;
    const QString scratch = m_.side().scratch, stats = m_.side().statistics;
    // A barcode's book quantity is the sum of its statistics rows, grouped
    // by the trimmed barcode as the key compares ("b1" and "B1" are one):
    // one row per party, so several parties' rows add up instead of the
    // last winning. A Null adds nothing; a book of Nulls only stays Null.
    const QString value = tm.emptyBookAsZero ? QStringLiteral("COALESCE(s.amount1, 0)") : QStringLiteral("s.amount1");
    const QString missing = tm.zeroMissing ? QStringLiteral(", amount") : QString();
    const QString zero = tm.zeroMissing ? QStringLiteral(", 0") : QString();
    // The book goes to the first counted row of its barcode only: a barcode
    // counted on several rows ("AB12" and "ab12", or the same text twice)
    // has its book once, and its later rows stay as if the book lacked it.
    const QString firstCounted =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 f WHERE f.barcode = %1.barcode AND f.rowid < %1.rowid)").arg(scratch);
    if (trimmed) {
        // Barcodes stored trimmed (the usual case) are read through the
        // statistics' barcode index: no book of its own. A counted barcode
        // the book lacks keeps its quantity.
        return {
            {QStringLiteral("UPDATE %1 SET l_amount = (SELECT CASE WHEN count(*) > 0 THEN SUM(%3) ELSE %1.l_amount END "
                            "FROM %2 s WHERE s.barcode = %1.barcode) WHERE %4")
                 .arg(scratch, stats, value, firstCounted),
             {}},
            {QStringLiteral("INSERT INTO %1 (barcode, l_amount%3) SELECT s.barcode, SUM(%4)%5 FROM %2 s "
                            "WHERE s.barcode IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %1 p WHERE p.barcode = s.barcode) "
                            "GROUP BY s.barcode")
                 .arg(scratch, stats, missing, value, zero),
             {}},
        };
    }
    // Else the book per trimmed barcode first (keyed, so that both writes
    // below look it up), each row added as SUM reads it.
    return {
        {QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kucun_book (barcode TEXT COLLATE NOCASE PRIMARY KEY, qty REAL)"), {}},
        {QStringLiteral("DELETE FROM kucun_book"), {}},
        {QStringLiteral("INSERT INTO kucun_book SELECT trim(s.barcode), CAST(%2 AS REAL) FROM %1 s "
                        "WHERE s.barcode IS NOT NULL ORDER BY s.barcode "
                        "ON CONFLICT (barcode) DO UPDATE SET qty = CASE WHEN excluded.qty IS NULL THEN qty "
                        "WHEN qty IS NULL THEN excluded.qty ELSE qty + excluded.qty END")
             .arg(stats, value),
         {}},
        {QStringLiteral("UPDATE %1 SET l_amount = k.qty FROM kucun_book k WHERE k.barcode = %1.barcode AND %2")
             .arg(scratch, firstCounted),
         {}},
        {QStringLiteral("INSERT INTO %1 (barcode, l_amount%2) SELECT k.barcode, k.qty%3 FROM kucun_book k "
                        "WHERE NOT EXISTS (SELECT 1 FROM %1 p WHERE p.barcode = k.barcode)")
             .arg(scratch, missing, zero),
         {}},
    };
}

TakingFigures Stocktaking::refresh(const std::function<bool(int, int)>& progress)
{
    const TakingMember& tm = *m_.taking;
    const QString scratch = m_.side().scratch, stats = m_.side().statistics;
    if (main_.value(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(stats)).isNull()) return {};

    db::Transaction t(main_);
    // Checked inside the transaction: no other program empties the table
    // between the check and the writes.
    if (!db::filledHere(main_, scratch)) return {.replaced = true};
    std::vector<Step> steps = bookSteps(trimmedBarcodes(stats));
    if (tm.zeroMissing)
        steps.push_back({QStringLiteral("UPDATE %1 SET amount = COALESCE(amount, 0), "
                                        "l_amount = COALESCE(l_amount, 0) WHERE amount IS NULL OR l_amount IS NULL")
                             .arg(scratch),
                         {}});
    // The three marks in one pass; a row missing either quantity keeps its memo.
    steps.push_back({QStringLiteral("UPDATE %1 SET memo = CASE WHEN amount < l_amount THEN '盘亏' "
                                    "WHEN amount > l_amount THEN ? ELSE 'ok' END "
                                    "WHERE amount IS NOT NULL AND l_amount IS NOT NULL")
                         .arg(scratch),
                     {tm.surplus}});

    for (int i = 0; i < int(steps.size()); ++i) {
        if (progress && !progress(i, int(steps.size()))) return {};
        main_.run(steps[size_t(i)].sql, steps[size_t(i)].args);
    }
    if (progress && !progress(int(steps.size()), int(steps.size()))) return {};
    const auto r = main_.first(
        QStringLiteral("SELECT COALESCE(SUM(amount), 0), COALESCE(SUM(l_amount), 0) FROM %1").arg(scratch));
    t.commit();

    TakingFigures f{true, r->value(0).toDouble(), r->value(1).toDouble()};
    const bool surplus = f.counted > f.book;
    f.heading = surplus ? tm.surplus : QStringLiteral("盘亏");
    f.difference = surplus ? f.counted - f.book : f.book - f.counted;
    return f;
}

} // namespace stock
