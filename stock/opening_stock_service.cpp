#include "stock/opening_stock_service.h"

#include "documents/layouts.h"
#include "documents/segments.h"
#include "platform/db/database.h"
#include "shell/clock.h"
#include "shell/formats.h"
#include "shell/module1.h"
#include "shell/procedures.h"

#include <QHash>
#include <QSqlQuery>

namespace stock {

namespace {

using msgbox::Icon;

// The carried row as the stock book and the archive take it: the staging
// row with its day-independent texts.
const QStringList kCarryColumns =
    QStringList{"no1", "barcode", "price", "discount", "amount1", "summoneny"} + documents::layout::kAttributes;

// Name and segment texts, each looked up once per carry: the price list's
// names are read in one pass (the first row of a barcode counts), the
// texts of the segments in use once per code.
class ArticleTexts {
public:
    ArticleTexts(db::Database& main, db::Database& product) : segments_(main)
    {
        // Read as the query runs: a record per row would cost more than the names.
        QSqlQuery q = product.exec(QStringLiteral("SELECT Barcode, Name FROM bar ORDER BY rowid"));
        while (q.next()) {
            const QString b = q.value(0).toString().toCaseFolded();
            if (!names_.contains(b)) names_.insert(b, q.value(1).toString().trimmed());
        }
    }
    // The columns texts() fills: the name's m_huohao, then the segments in use.
    QStringList columns() const { return QStringList{QStringLiteral("m_huohao")} + segments_.columns(); }
    void append(QVariantList& row, const QString& barcode)
    {
        row << names_.value(barcode.toCaseFolded(), QStringLiteral("unkown"));
        segments_.append(row, barcode);
    }

private:
    QHash<QString, QString> names_;
    documents::SegmentTexts segments_;
};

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
    } catch (const db::DbError&) {
        return {m_.saveError, Icon::Information};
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

void OpeningStock::remove(qint64 rowid)
{
    main_.run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_.side().staging), {rowid});
}

// The archive keeps one row per barcode (and party) and day: today's
// first row of a barcode takes the carried quantities and money, a barcode
// without one gets a row from its first carried row with the sums.
void OpeningStock::archiveCarried(const QDate& today)
{
    const Side& s = m_.side();
    const QString day = isoDate(today);
    // The carried rows by barcode (and party), in order, each group with
    // today's row it adds to.
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kucun_carry_day (barcode TEXT COLLATE NOCASE, "
                             "party TEXT COLLATE NOCASE, first INTEGER, qty REAL, money REAL, target INTEGER, "
                             "PRIMARY KEY (barcode, party))"));
    main_.run(QStringLiteral("DELETE FROM kucun_carry_day"));
    main_.run(QStringLiteral("INSERT INTO kucun_carry_day SELECT c.barcode, %2, c.rowid, c.amount1, c.summoneny, "
                             "(SELECT a.rowid FROM %1 a WHERE a.rkdate = ? AND a.barcode = c.barcode%3 "
                             "ORDER BY a.rowid LIMIT 1) FROM kucun_carry c WHERE 1 ORDER BY c.rowid "
                             "ON CONFLICT (barcode, party) DO UPDATE SET qty = qty + excluded.qty, "
                             "money = money + excluded.money")
                  .arg(s.archive, s.party ? QStringLiteral("c.party") : QStringLiteral("''"),
                       s.party ? QStringLiteral(" AND a.idname = c.party") : QString()),
              {day});
    main_.run(QStringLiteral("UPDATE %1 SET amount1 = COALESCE(amount1, 0) + g.qty, summoneny = COALESCE(summoneny, 0) "
                             "+ g.money FROM kucun_carry_day g WHERE %1.rowid = g.target")
                  .arg(s.archive));
    QStringList values;
    for (const QString& c : s.archiveColumns) {
        if (c == QLatin1String("rkdate")) values << QStringLiteral("?");
        else if (c == QLatin1String("idname")) values << QStringLiteral("c.party");
        else if (c == QLatin1String("amount1")) values << QStringLiteral("g.qty");
        else if (c == QLatin1String("summoneny")) values << QStringLiteral("g.money");
        else values << QStringLiteral("c.") + c;
    }
    main_.run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM kucun_carry_day g JOIN kucun_carry c "
                             "ON c.rowid = g.first WHERE g.target IS NULL ORDER BY g.first")
                  .arg(s.archive, s.archiveColumns.join(u','), values.join(u',')),
              {day});
    main_.run(QStringLiteral("DELETE FROM kucun_carry_day"));
}

Said OpeningStock::carry(const std::function<bool(int, int)>& progress)
{
    const Side& s = m_.side();
    const QDate today = today_.isValid() ? today_ : shell::today();
    std::vector<QVariantList> rows;
    {
        QSqlQuery q = main_.exec(QStringLiteral("SELECT barcode, %1, price, amount1, summoneny FROM %2 ORDER BY rowid")
                                     .arg(s.party ? QStringLiteral("id") : QStringLiteral("''"), s.staging));
        while (q.next()) rows.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
    }
    if (rows.empty()) return {QStringLiteral("没有期初数据，导入无效！"), Icon::None};
    if (s.party) {
        // No stock is booked to a party that does not exist ("-1", empty).
        const QVariant orphan = main_.value(
            QStringLiteral("SELECT barcode FROM %1 s WHERE trim(COALESCE(s.id, '')) = '' OR NOT EXISTS "
                           "(SELECT 1 FROM %2 p WHERE p.%3 = CAST(trim(s.id) AS REAL)) ORDER BY rowid LIMIT 1")
                .arg(s.staging, s.party->table, s.party->key));
        if (!orphan.isNull()) return {s.party->noParty + u' ' + orphan.toString(), Icon::Information};
    }
    try {
        vLoadBarcodeStructure(main_);
        ArticleTexts texts(main_, product_);
        QStringList lineColumns = kCarryColumns;
        if (!s.party) lineColumns.removeOne(QStringLiteral("discount"));
        // Only what differs between rows is bound: no1 is '0' for every row, a party's discount 1.
        const QStringList bound = QStringList{"barcode", "price", "amount1", "summoneny", "party"} + texts.columns();
        QStringList marks;
        for (int k = 0; k < bound.size(); ++k) marks << QStringLiteral("?");
        const QString insertCarried = QStringLiteral("INSERT INTO kucun_carry (no1, discount, %1) VALUES ('0', %2, %3)")
                                          .arg(bound.join(u','), s.party ? QStringLiteral("1") : QStringLiteral("NULL"),
                                               marks.join(u','));
        const Said cancelled{QStringLiteral("导入已取消，库存和期初数据都没有改变。"), Icon::Information};

        db::Transaction t(main_);
        // The carried rows with their texts, then stock and archive take them all at once.
        main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kucun_carry (%1, party)").arg(kCarryColumns.join(u',')));
        main_.run(QStringLiteral("DELETE FROM kucun_carry"));
        for (int i = 0; i < int(rows.size()); ++i) {
            if (progress && i % 512 == 0 && !progress(i, int(rows.size()))) return cancelled;
            const QString barcode = rows[i][0].toString().trimmed();
            QVariantList values{barcode, numVal(rows[i][2].toString()), numVal(rows[i][3].toString()),
                                numVal(rows[i][4].toString()), rows[i][1].toString().trimmed()};
            texts.append(values, barcode);
            main_.run(insertCarried, values);
        }
        if (progress && !progress(int(rows.size()), int(rows.size()))) return cancelled;
        // Stock: a row keeps its price, quantity and value grow; a new row is the carried one.
        documents::StockBook(main_, product_, today)
            .moveInAll(s.book, {QStringLiteral("kucun_carry"), lineColumns, {s.party ? QStringLiteral("party") : QString()}});
        archiveCarried(today);
        main_.run(QStringLiteral("DELETE FROM %1").arg(s.staging));
        main_.run(QStringLiteral("DELETE FROM kucun_carry"));
        t.commit();
    } catch (const db::DbError& e) {
        return {QStringLiteral("导入库存失败，库存和期初数据都没有改变：") + e.message(), Icon::Critical};
    }
    return {};
}

} // namespace stock
