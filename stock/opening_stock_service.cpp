#include "stock/opening_stock_service.h"

#include "documents/layouts.h"
#include "documents/segments.h"
#include "platform/db/attached.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/sql_text.h"
#include "shell/changed_elsewhere.h"
#include "shell/clock.h"
#include "shell/formats.h"
#include "shell/module1.h"
#include "shell/procedures.h"

namespace stock {

namespace {

using msgbox::Icon;

// The carried row as the stock book and the archive take it: the staging
// row with its day-independent texts.
const QStringList kCarryColumns =
    QStringList{"no1", "barcode", "price", "discount", "amount1", "summoneny"} + documents::layout::kAttributes;

// The schema the product file is attached under while a carry reads its price list.
const QString kProduct = QStringLiteral("carry_product");

// The carried rows with their texts in one statement, each under its
// staging row's rowid (so in list order): the barcode and the party's key
// trimmed, figures by their leading number, the name from the price list
// (the first row of the barcode, ignoring case; a blank barcode finds a row
// of blank barcode; "unkown" without one), the segments' texts from the code
// tables. No1 is '0' for every row, a party's discount 1. Each row also
// keeps the rows it adds to, looked up once here: its stock row and the
// archive's first row of its barcode (and party) on day ?.
QString insertCarried(const Side& s)
{
    const documents::SegmentTextsSql segments = documents::segmentTextsSql(QStringLiteral("c.barcode"));
    QStringList figures; // Null and text without a number are 0
    for (const char* c : {"c.price", "c.amount1", "c.summoneny"})
        figures << QStringLiteral("COALESCE(%1, 0.0)").arg(sqlNumVal(QLatin1String(c)));
    // Materialized, the barcode is trimmed once per row rather than once per look-up.
    const QString staged = QStringLiteral("WITH c AS MATERIALIZED (SELECT rowid AS line, %1 AS barcode, price, amount1, "
                                          "summoneny, %2 AS party FROM %3) ")
                               .arg(sqlTrim(QStringLiteral("barcode")),
                                    s.party ? sqlTrim(QStringLiteral("id")) : QStringLiteral("''"), s.staging);
    const QString article =
        QStringLiteral(" LEFT JOIN %1.bar n ON n.rowid = CASE WHEN COALESCE(c.barcode, '') = '' "
                       "THEN (SELECT rowid FROM %1.bar WHERE Barcode = '' OR Barcode IS NULL ORDER BY rowid LIMIT 1) "
                       "ELSE (SELECT rowid FROM %1.bar WHERE Barcode = c.barcode ORDER BY rowid LIMIT 1) END")
            .arg(kProduct);
    const QString party = s.party ? QStringLiteral(" AND a.idname = c.party") : QString();
    const QString archived =
        QStringLiteral("(SELECT a.rowid FROM %1 a WHERE a.rkdate = ? AND a.barcode = c.barcode%2 ORDER BY a.rowid LIMIT 1)")
            .arg(s.archive, party);
    return staged + db::filled("INSERT INTO kucun_carry (line, no1, discount, barcode, price, amount1, summoneny, "
                               "party, stock, archived, m_huohao{segment_columns}) SELECT c.line, '0', {discount}, "
                               "c.barcode, {figures}, c.party, {stock}, {archived}, CASE WHEN n.rowid IS NULL "
                               "THEN 'unkown' ELSE {name} END{segment_texts} FROM c{article}{segment_joins}",
                               {{"segment_columns", QStringList(QStringList{QString()} + segments.columns).join(u',')},
                                {"discount", s.party ? QStringLiteral("1") : QStringLiteral("NULL")},
                                {"figures", figures.join(u',')},
                                {"stock", documents::StockBook::firstStockRow(s.book, QStringLiteral("c.barcode"),
                                                                               QStringLiteral("c.party"))},
                                {"archived", archived},
                                {"name", sqlTrim(QStringLiteral("n.Name"))},
                                {"segment_texts", QStringList(QStringList{QString()} + segments.texts).join(u',')},
                                {"article", article},
                                {"segment_joins", segments.joins}});
}

// Whether two carried rows share a barcode (ignoring case) and party: only
// then are rows gathered by barcode before they are booked and archived.
bool carriedRepeat(db::Database& main, const Side& s)
{
    return main
        .value(QStringLiteral("SELECT count(*) > (SELECT count(*) FROM (SELECT DISTINCT barcode COLLATE NOCASE%1 "
                              "FROM kucun_carry)) FROM kucun_carry")
                   .arg(s.party ? QStringLiteral(", party COLLATE NOCASE") : QString()))
        .toBool();
}

} // namespace

OpeningStock::OpeningStock(db::Database& main, db::Database& product, const OpeningStockMember& member, QDate today)
    : main_(main), product_(product), m_(member), today_(today)
{
}

QString OpeningStock::sqlSelect(const OpeningStockMember& member)
{
    return QStringLiteral("SELECT rowid, %1barcode, price, amount1, summoneny FROM %2")
        .arg(member.side().party ? QStringLiteral("name, ") : QString(), member.side().staging);
}

std::optional<double> OpeningStock::price(const QString& barcode)
{
    const auto r = product_.first(QStringLiteral("SELECT Price FROM bar WHERE Barcode = ? ORDER BY rowid LIMIT 1"),
                                  {barcode.trimmed()});
    if (!r) return std::nullopt;
    return numVal(r->value(0).toString());
}

// The window's "check what you typed" only where the typed data may be at
// fault; a busy set, a full disk or a damaged file is no fault of the data.
QString OpeningStock::saveFailedText(const db::DbError& e) const
{
    switch (e.cause()) {
    case db::Cause::Busy:
    case db::Cause::DiskFull:
    case db::Cause::Damaged:
    case db::Cause::Incomplete: return QStringLiteral("期初库存没有保存。");
    default: return m_.saveError;
    }
}

Said OpeningStock::save(const Entry& e, bool* newRow)
{
    const Side& s = m_.side();
    const QString barcode = e.barcode.trimmed();
    if (e.quantity.trimmed().isEmpty()) return {QStringLiteral("数量不能为空"), Icon::Information};
    if (barcode.isEmpty()) return {QStringLiteral("条码不能为空"), Icon::Information};
    try {
        const auto p = price(barcode);
        if (!p) return {QStringLiteral("没有此条码的相关信息，请先输入此条码的信息"), Icon::Warning};
        const double qty = numVal(e.quantity);
        QString id, name;
        QString where = QStringLiteral("barcode = ?");
        QVariantList args{barcode};
        if (s.party) {
            // Opening stock without a known party would belong to nobody.
            name = e.party.trimmed();
            id = partyIdByName(main_, *s.party, name);
            if (id.isEmpty()) return {s.party->noParty, Icon::Information};
            where += QStringLiteral(" AND name = ?");
            args << name;
        }
        db::Transaction t(main_);
        // What the clerk typed over is what the grid showed, or nothing is.
        if (e.shown && !storedAsShown(*e.shown)) return {shell::kChangedElsewhere, Icon::Warning};
        const auto row = main_.first(
            QStringLiteral("SELECT rowid, amount1 FROM %1 WHERE %2 ORDER BY rowid LIMIT 1").arg(s.staging, where), args);
        if (!row && !e.adding)
            return {m_.editRefused, s.party ? Icon::Information : Icon::None};
        const double amount = row && e.adding ? numVal(row->value(1).toString()) + qty : qty;
        if (row) {
            main_.run(QStringLiteral("UPDATE %1 SET barcode = ?, price = ?, amount1 = ?, summoneny = ?%2 WHERE rowid = ?")
                          .arg(s.staging, s.party ? QStringLiteral(", name = ?, id = ?") : QString()),
                      s.party ? QVariantList{barcode, *p, amount, amount * *p, name, id, row->value(0)}
                              : QVariantList{barcode, *p, amount, amount * *p, row->value(0)});
        } else {
            main_.run(QStringLiteral("INSERT INTO %1 (barcode, price, amount1, summoneny%2) VALUES (?, ?, ?, ?%3)")
                          .arg(s.staging, s.party ? QStringLiteral(", name, id") : QString(),
                               s.party ? QStringLiteral(", ?, ?") : QString()),
                      s.party ? QVariantList{barcode, *p, amount, amount * *p, name, id}
                              : QVariantList{barcode, *p, amount, amount * *p});
        }
        t.commit();
        if (newRow) *newRow = !row;
    } catch (const db::DbError& e) {
        return {db::failureLogged(saveFailedText(e), e), Icon::Information};
    }
    return {};
}

Said OpeningStock::query(const QString& barcode, const QString& party, StagingFilter* filter)
{
    const QString b = barcode.trimmed(), p = party.trimmed();
    if (m_.queryNeedsBarcode && b.isEmpty()) return {QStringLiteral("条码未选！"), Icon::None};
    StagingFilter f{QStringLiteral("1 = 1"), {}};
    if (!b.isEmpty()) {
        f.where += QStringLiteral(" AND barcode = ?");
        f.args << b;
    }
    if (m_.side().party && !p.isEmpty()) {
        f.where += QStringLiteral(" AND name = ?");
        f.args << p;
    }
    *filter = f;
    if (main_.value(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(m_.side().staging, f.where), f.args).isNull())
        return {m_.queryEmpty, Icon::None};
    return {};
}

StockTotals OpeningStock::totals(const StagingFilter& f)
{
    const auto r = main_.first(QStringLiteral("SELECT COALESCE(SUM(%1), 0), COALESCE(SUM(%2), 0), COUNT(*) FROM %3 "
                                              "WHERE %4")
                                   .arg(sqlNumVal(QStringLiteral("amount1")), sqlNumVal(QStringLiteral("summoneny")),
                                        m_.side().staging, f.where),
                               f.args);
    return {r->value(0).toDouble(), r->value(1).toDouble(), r->value(2).toLongLong()};
}

// Only the row the grid shows: another program may have changed or deleted
// it, and a rowid freed meanwhile may hold another row.
bool OpeningStock::storedAsShown(const ShownRow& row)
{
    const bool party = m_.side().party != nullptr;
    const auto stored = main_.first(QStringLiteral("SELECT barcode, amount1, %1 FROM %2 WHERE rowid = ?")
                                        .arg(party ? QStringLiteral("name") : QStringLiteral("NULL"), m_.side().staging),
                                    {row.rowid});
    return stored && stored->value(0).toString() == row.barcode && stored->value(1) == row.amount &&
           (!party || stored->value(2).toString() == row.party);
}

Said OpeningStock::remove(const ShownRow& row)
{
    try {
        db::Transaction t(main_);
        if (!storedAsShown(row)) return {shell::kChangedElsewhere, Icon::Warning};
        main_.run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_.side().staging), {row.rowid});
        t.commit();
    } catch (const db::DbError& e) {
        return {db::failureLogged(QStringLiteral("删除失败，数据保持不变。"), e), Icon::Critical};
    }
    return {};
}

// The archive keeps one row per barcode (and party) and day: today's
// first row of a barcode takes the carried quantities and money, a barcode
// without one gets a row from its first carried row with the sums. Without
// repeated barcodes each carried row is its own sum.
void OpeningStock::archiveCarried(const QDate& today, bool repeated)
{
    const Side& s = m_.side();
    QString sums = QStringLiteral("kucun_carry c"), qty = QStringLiteral("c.amount1"), money = QStringLiteral("c.summoneny"),
            target = QStringLiteral("c.archived");
    if (repeated) {
        // The carried rows by barcode (and party), each group under its
        // first row, so in order, with today's row it adds to.
        main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kucun_carry_day (first INTEGER PRIMARY KEY, "
                                 "barcode TEXT COLLATE NOCASE, party TEXT COLLATE NOCASE, qty REAL, money REAL, "
                                 "target INTEGER, UNIQUE (barcode, party))"));
        main_.run(QStringLiteral("DELETE FROM kucun_carry_day"));
        main_.run(QStringLiteral("INSERT INTO kucun_carry_day (first, barcode, party, qty, money, target) "
                                 "SELECT c.rowid, c.barcode, %1, c.amount1, c.summoneny, c.archived FROM kucun_carry c "
                                 "WHERE 1 ORDER BY c.rowid ON CONFLICT (barcode, party) DO UPDATE SET "
                                 "qty = qty + excluded.qty, money = money + excluded.money")
                      .arg(s.party ? QStringLiteral("c.party") : QStringLiteral("''")));
        sums = QStringLiteral("kucun_carry_day g JOIN kucun_carry c ON c.rowid = g.first");
        qty = QStringLiteral("g.qty");
        money = QStringLiteral("g.money");
        target = QStringLiteral("g.target");
    }
    main_.run(QStringLiteral("UPDATE %1 SET amount1 = COALESCE(%1.amount1, 0) + %3, summoneny = COALESCE(%1.summoneny, 0) "
                             "+ %4 FROM %2 WHERE %1.rowid = %5")
                  .arg(s.archive, sums, qty, money, target));
    QStringList values;
    for (const QString& c : s.archiveColumns) {
        if (c == QLatin1String("rkdate")) values << QStringLiteral("?");
        else if (c == QLatin1String("idname")) values << QStringLiteral("c.party");
        else if (c == QLatin1String("amount1")) values << qty;
        else if (c == QLatin1String("summoneny")) values << money;
        else values << QStringLiteral("c.") + c;
    }
    main_.run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5 IS NULL ORDER BY c.rowid")
                  .arg(s.archive, s.archiveColumns.join(u','), values.join(u','), sums, target),
              {isoDate(today)});
    if (repeated) main_.run(QStringLiteral("DELETE FROM kucun_carry_day"));
}

// Why the list cannot be carried now, or nothing; `total` its rows.
Said OpeningStock::uncarriable(int* total)
{
    const Side& s = m_.side();
    *total = main_.value(QStringLiteral("SELECT count(*) FROM %1").arg(s.staging)).toInt();
    if (*total == 0) return {QStringLiteral("没有期初数据，导入无效！"), Icon::None};
    if (s.party) {
        // No stock is booked to a party that does not exist ("-1", empty).
        const QVariant orphan = main_.value(
            QStringLiteral("SELECT barcode FROM %1 s WHERE trim(COALESCE(s.id, '')) = '' OR NOT EXISTS "
                           "(SELECT 1 FROM %2 p WHERE p.%3 = CAST(trim(s.id) AS REAL)) ORDER BY rowid LIMIT 1")
                .arg(s.staging, s.party->table, s.party->key));
        if (!orphan.isNull()) return {s.party->noParty + u' ' + orphan.toString(), Icon::Information};
    }
    return {};
}

Said OpeningStock::carry(const std::function<bool(int, int)>& progress)
{
    const Side& s = m_.side();
    const QDate today = today_.isValid() ? today_ : shell::today();
    const Said cancelled{QStringLiteral("导入已取消，库存和期初数据都没有改变。"), Icon::Information};
    try {
        vLoadBarcodeStructure(main_);
        QStringList lineColumns = kCarryColumns;
        if (!s.party) lineColumns.removeOne(QStringLiteral("discount"));
        db::Attached product(main_, product_.path(), kProduct);
        db::Transaction t(main_);
        // The list as it is now: another program may have carried, emptied
        // or changed it since the window showed it.
        int total = 0;
        if (const Said refused = uncarriable(&total); !refused.ok()) return refused;
        if (progress && !progress(0, total)) return cancelled;
        // The carried rows with their texts (their rowids keep the list's
        // order), then stock and archive take them all at once.
        main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kucun_carry (line INTEGER PRIMARY KEY, %1, party, "
                                 "stock INTEGER, archived INTEGER)")
                      .arg(kCarryColumns.join(u',')));
        main_.run(QStringLiteral("DELETE FROM kucun_carry"));
        main_.run(insertCarried(s), {isoDate(today)});
        if (progress && !progress(total, total)) return cancelled;
        // Stock: a row keeps its price, quantity and value grow; a new row is the carried one.
        const bool repeated = carriedRepeat(main_, s);
        documents::StockBook book(main_, product_, today);
        const documents::BookedLines carried{QStringLiteral("kucun_carry"), lineColumns,
                                             {s.party ? QStringLiteral("party") : QString()}};
        if (repeated) book.moveInAll(s.book, carried);
        else book.moveInStaged(s.book, carried, QStringLiteral("stock"));
        archiveCarried(today, repeated);
        main_.run(QStringLiteral("DELETE FROM %1").arg(s.staging));
        main_.run(QStringLiteral("DELETE FROM kucun_carry"));
        t.commit();
    } catch (const db::DbError& e) {
        return {db::failureLogged(QStringLiteral("导入库存失败，库存和期初数据都没有改变。"), e), Icon::Critical};
    }
    return {};
}

} // namespace stock
