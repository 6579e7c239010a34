#include "stock/opening_stock_service.h"

#include "documents/layouts.h"
#include "documents/segments.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "shell/module1.h"
#include "shell/procedures.h"

#include <QHash>

namespace stock {

namespace {

using msgbox::Icon;

// The carried row as the stock book and the archive take it: the staging
// row with its day-independent texts.
const QStringList kCarryColumns =
    QStringList{"no1", "barcode", "price", "discount", "amount1", "summoneny"} + documents::layout::kAttributes;

// Name and segment texts, each looked up once per carry: the price list's
// names are read in one pass (the first row of a barcode counts), the
// segment texts per code.
class ArticleTexts {
public:
    ArticleTexts(db::Database& main, db::Database& product) : main_(main)
    {
        for (const auto& r : product.rows(QStringLiteral("SELECT Barcode, Name FROM bar ORDER BY rowid"))) {
            const QString b = r[0].toString().toCaseFolded();
            if (!names_.contains(b)) names_.insert(b, r[1].toString().trimmed());
        }
    }
    QString name(const QString& barcode) const
    {
        return names_.value(barcode.toCaseFolded(), QStringLiteral("unkown"));
    }
    QString segment(const documents::SegmentColumn& c, const QString& barcode)
    {
        const Module1& m = module1();
        const QString k = QLatin1String(c.column) + u'\x1f' + segmentCode(barcode, m.*c.start, m.*c.length);
        auto it = memos_.find(k);
        if (it == memos_.end())
            it = memos_.insert(k, vFindSegmentMemo(main_, barcode, c.table, m.*c.start, m.*c.length).trimmed());
        return it.value();
    }

private:
    db::Database& main_;
    QHash<QString, QString> names_, memos_;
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

Said OpeningStock::carry(const std::function<bool(int, int)>& progress)
{
    const Side& s = m_.side();
    const auto rows = main_.rows(QStringLiteral("SELECT barcode, %1, price, amount1, summoneny FROM %2 ORDER BY rowid")
                                     .arg(s.party ? QStringLiteral("id") : QStringLiteral("''"), s.staging));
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
        const QString day = isoDate(today_);
        ArticleTexts texts(main_, product_);
        // Today's archive rows, by barcode (and party): added to, or made once.
        QHash<QString, qint64> archived;
        for (const auto& r : main_.rows(QStringLiteral("SELECT rowid, barcode, %1 FROM %2 WHERE rkdate = ? ORDER BY rowid DESC")
                                            .arg(s.party ? QStringLiteral("idname") : QStringLiteral("''"), s.archive),
                                        {day}))
            archived.insert(r[1].toString().toCaseFolded() + u'\x1f' + r[2].toString(), r[0].toLongLong());
        documents::StockBook book(main_, product_, today_);
        QStringList lineColumns = kCarryColumns;
        if (!s.party) lineColumns.removeOne(QStringLiteral("discount"));
        QStringList archiveCols = s.archiveColumns, archiveValues = s.archiveColumns;
        archiveValues.replaceInStrings(QStringLiteral("rkdate"), QStringLiteral("?"));
        if (s.party) archiveValues.replaceInStrings(QStringLiteral("idname"), QStringLiteral("?"));

        // The carried rows, then the stock book takes them all at once.
        QStringList marks;
        for (int k = 0; k <= kCarryColumns.size(); ++k) marks << QStringLiteral("?");
        const QString insertCarried = QStringLiteral("INSERT INTO kucun_carry VALUES (%1)").arg(marks.join(u','));
        const QString addToArchive = QStringLiteral("UPDATE %1 SET amount1 = COALESCE(amount1, 0) + ?, "
                                                    "summoneny = COALESCE(summoneny, 0) + ? WHERE rowid = ?")
                                         .arg(s.archive);
        const QString newArchiveRow = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM kucun_carry WHERE rowid = ?")
                                          .arg(s.archive, archiveCols.join(u','), archiveValues.join(u','));

        const Said cancelled{QStringLiteral("导入已取消，库存和期初数据都没有改变。"), Icon::Information};
        db::Transaction t(main_);
        main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kucun_carry (%1, party)").arg(kCarryColumns.join(u',')));
        main_.run(QStringLiteral("DELETE FROM kucun_carry"));
        for (int i = 0; i < int(rows.size()); ++i) {
            if (progress && i % 512 == 0 && !progress(i, int(rows.size()))) return cancelled;
            const QString barcode = rows[i][0].toString().trimmed(), party = rows[i][1].toString().trimmed();
            const double price = numVal(rows[i][2].toString()), qty = numVal(rows[i][3].toString()),
                         money = numVal(rows[i][4].toString());
            QVariantList values{QStringLiteral("0"), barcode, price, s.party ? QVariant(1) : QVariant(), qty, money,
                                texts.name(barcode)};
            values.resize(kCarryColumns.size());
            for (const auto& c : documents::segmentColumns())
                if (module1().*c.start != 0)
                    values[kCarryColumns.indexOf(QLatin1String(c.column))] = texts.segment(c, barcode);
            values << party;
            const qint64 rowid = main_.run(insertCarried, values).lastInsertId.toLongLong();
            // The archive: one row per barcode (and party) and day.
            const QString key = barcode.toCaseFolded() + u'\x1f' + party;
            if (const auto it = archived.constFind(key); it != archived.constEnd()) {
                main_.run(addToArchive, {qty, money, it.value()});
            } else {
                QVariantList args;
                for (const QString& c : s.archiveColumns)
                    if (c == QLatin1String("rkdate")) args << day;
                    else if (c == QLatin1String("idname")) args << party;
                args << rowid;
                archived.insert(key, main_.run(newArchiveRow, args).lastInsertId.toLongLong());
            }
        }
        if (progress && !progress(int(rows.size()), int(rows.size()))) return cancelled;
        // Stock: a row keeps its price, quantity and value grow; a new row is the carried one.
        book.moveInAll(s.book, {QStringLiteral("kucun_carry"), lineColumns,
                                s.party ? QStringLiteral("party") : QString()});
        main_.run(QStringLiteral("DELETE FROM %1").arg(s.staging));
        main_.run(QStringLiteral("DELETE FROM kucun_carry"));
        t.commit();
    } catch (const db::DbError& e) {
        return {QStringLiteral("导入库存失败，库存和期初数据都没有改变：") + e.message(), Icon::Critical};
    }
    return {};
}

} // namespace stock
