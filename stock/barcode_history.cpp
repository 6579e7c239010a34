#include "stock/barcode_history.h"

#include "documents/stock_book.h"
#include "platform/db/database.h"

namespace stock {

namespace {

using documents::Book;
using documents::StockBook;

// The groups a trace totals (g.b: a list entry, or '' for one group of
// everything) and which rows of a source table (aliased x) belong to a group.
struct Selection {
    QString groups; // a FROM item aliased g with the column b
    QString match;  // over g.b and x's columns, with ? placeholders
    QVariantList args;
};

// Sums of amount1 per group, each read through the source's own index.
QString sumOf(const QString& table, const Selection& s, QVariantList& args)
{
    args += s.args;
    return QStringLiteral("(SELECT COALESCE(SUM(x.amount1), 0) FROM %1 x WHERE %2)").arg(table, s.match);
}

// One history row per group that has a purchase line; the purchase figure
// counts only lines whose head (no1 read as a number) is posted "是". The
// cast reads the number past blanks around it: a trim per line would cost
// more than the whole sum.
void writeHistoryRows(db::Database& main, const Selection& s)
{
    QVariantList args = s.args;
    QStringList sums{QStringLiteral("(SELECT COALESCE(SUM(CASE WHEN h.flag = '是' THEN x.amount1 END), 0) "
                                    "FROM cycg_input x LEFT JOIN cycg_head h ON h.no1 = CAST(x.no1 AS INTEGER) "
                                    "WHERE %1)")
                         .arg(s.match)};
    for (const QString& table :
         {StockBook::stockTable(Book::Company), StockBook::stockTable(Book::Counter),
          StockBook::stockTable(Book::Distributor), QStringLiteral("zhuangui_body_sale"),
          QStringLiteral("saler_body_sale"), QStringLiteral("work_body_kc")})
        sums << sumOf(table, s, args);
    args += s.args;
    main.run(QStringLiteral("INSERT INTO history_query (barcode, inputamt, companykc, zhuanguikc, salerkc, zgsale, "
                            "salersale, worksale) SELECT g.b, %1 FROM %2 "
                            "WHERE EXISTS (SELECT 1 FROM cycg_input x WHERE %3)")
                 .arg(sums.join(QStringLiteral(", ")), s.groups, s.match),
             args);
}

// One row per party and group: its stock and its sales lines added up.
void writePartyRows(db::Database& main, const Selection& s, const QString& idColumn, const QString& stockTable,
                    const QString& salesTable)
{
    const QString rows = QStringLiteral("SELECT x.idname AS id, g.b AS k, %1 FROM %2 JOIN %3 x ON %4");
    main.run(QStringLiteral("INSERT INTO zhuangui_kc_sale (%1, barcode, kc, sale) "
                            "SELECT id, k, COALESCE(SUM(kc), 0), COALESCE(SUM(sale), 0) "
                            "FROM (%2 UNION ALL %3) u GROUP BY id, k")
                 .arg(idColumn, rows.arg(QStringLiteral("x.amount1 AS kc, 0 AS sale"), s.groups, stockTable, s.match),
                      rows.arg(QStringLiteral("0, x.amount1"), s.groups, salesTable, s.match)),
             s.args + s.args);
}

void traceSelection(db::Database& main, const Selection& s)
{
    writeHistoryRows(main, s);
    writePartyRows(main, s, QStringLiteral("zhuangui_id"), StockBook::stockTable(Book::Counter),
                   QStringLiteral("zhuangui_body_sale"));
    writePartyRows(main, s, QStringLiteral("saler_id"), StockBook::stockTable(Book::Distributor),
                   QStringLiteral("saler_body_sale"));
}

// Each party row gets its name from its own master table, by the id read as
// a number; a party no longer there gets an empty name.
void vFillTraceNames(db::Database& main)
{
    for (const auto& [id, base] : {std::pair{"zhuangui_id", "zhuangui_base"}, std::pair{"saler_id", "saler_base"}})
        main.run(QStringLiteral("UPDATE zhuangui_kc_sale SET name = COALESCE((SELECT b.name FROM %2 b "
                                "WHERE b.%1 = CAST(trim(zhuangui_kc_sale.%1) AS INTEGER)), '') "
                                "WHERE trim(COALESCE(%1, '')) <> ''")
                     .arg(QLatin1String(id), QLatin1String(base)));
}

void emptyTraceTables(db::Database& main)
{
    main.run(QStringLiteral("DELETE FROM history_query"));
    main.run(QStringLiteral("DELETE FROM zhuangui_kc_sale"));
}

Selection everything(const QString& match, const QVariantList& args)
{
    return Selection{QStringLiteral("(SELECT '' AS b) g"), match, args};
}

} // namespace

void clearTraceTables(db::Database& main)
{
    db::Transaction tx(main, db::Transaction::Lock::Read);
    emptyTraceTables(main);
    tx.commit();
}

void traceBarcodes(db::Database& main, const QStringList& entries)
{
    db::Transaction tx(main, db::Transaction::Lock::Read);
    emptyTraceTables(main);
    // The list's barcodes as a table of groups, each summed through the
    // sources' barcode indexes by a few set-wise statements.
    main.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS trace_list (b TEXT)"));
    main.run(QStringLiteral("DELETE FROM trace_list"));
    bool blank = false;
    for (const QString& e : entries) {
        const QString b = e.trimmed();
        if (b.isEmpty())
            blank = true;
        else
            main.run(QStringLiteral("INSERT INTO trace_list (b) VALUES (?)"), {b});
    }
    traceSelection(main, Selection{QStringLiteral("trace_list g"), QStringLiteral("x.barcode = g.b"), {}});
    if (blank) traceSelection(main, everything(QStringLiteral("0=0"), {}));
    main.run(QStringLiteral("DELETE FROM trace_list"));
    vFillTraceNames(main);
    tx.commit();
}

void traceSegments(db::Database& main, const SegmentCriteria& c)
{
    QStringList terms;
    QVariantList args;
    const std::pair<const char*, QString> boxes[] = {
        {"barcode", c.barcode}, {"m_sehao", c.sehao}, {"m_chima", c.chima}, {"m_huohao", c.huohao}};
    for (const auto& [column, text] : boxes) {
        const QString t = text.trimmed();
        if (t.isEmpty()) {
            terms << QStringLiteral("0=0");
        } else {
            terms << QStringLiteral("x.%1 = ?").arg(QLatin1String(column));
            args << t;
        }
    }
    db::Transaction tx(main, db::Transaction::Lock::Read);
    emptyTraceTables(main);
    traceSelection(main, everything(terms.join(QStringLiteral(" and ")), args));
    vFillTraceNames(main);
    tx.commit();
}

} // namespace stock
