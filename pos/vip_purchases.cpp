#include "pos/vip_purchases.h"

#include "platform/db/database.h"
#include "pos/renminbi.h"
#include "pos/vip_register.h"
#include "shell/formats.h"

#include <QHash>

namespace pos {

namespace {

QStringList column(db::Database& d, const QString& sql)
{
    QStringList out;
    for (const QVariantList& r : d.rows(sql)) out << r[0].toString();
    return out;
}

} // namespace

PurchaseRun VipPurchases::run(const PurchaseCriteria& c)
{
    QString shop;
    if (const QString name = c.counterName.trimmed(); !name.isEmpty()) {
        const auto codes = main_.rows(QStringLiteral("SELECT DISTINCT zhuanguiNo FROM zhuangui_base WHERE name = ?"), {name});
        if (codes.empty()) return {PurchaseRun::Outcome::NoShop, QStringLiteral("没有与给定的专柜相匹配的专柜号（店号）")};
        if (codes.size() > 1)
            return {PurchaseRun::Outcome::ManyShops, QStringLiteral("与给定的专柜相匹配的专柜号由多个，请检查专柜信息的正确性！")};
        shop = codes.front()[0].toString().trimmed();
    }
    // One statement: the distinct joined lines under every criterion given.
    QString select = QStringLiteral("SELECT DISTINCT s.Barcode, v.CardNo, s.Shop, s.Name, s.Price, s.Number, s.Discount, "
                                    "s.\"Sum\", s.\"Date\" FROM Sale_VIP v JOIN Sale s ON s.nID = %1")
                         .arg(sqlNumVal(QStringLiteral("v.ID")));
    QStringList where;
    QVariantList args;
    const std::pair<const char*, QString> contains[] = {
        {"s.Barcode", c.barcode.trimmed()}, {"v.CardNo", c.cardNo.trimmed()}, {"s.Shop", shop}};
    for (const auto& [col, value] : contains) {
        if (value.isEmpty()) continue;
        where << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(QLatin1String(col));
        args << containsPattern(value, false);
    }
    if (!where.isEmpty()) select += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));

    PurchaseRun result;
    db::Transaction tx(product_, db::Transaction::Lock::Read);
    // The join runs once: when it finds nothing, the rollback brings the
    // previous result back.
    product_.run(QStringLiteral("DELETE FROM sale_sort"));
    const int found = product_.run(QStringLiteral("INSERT INTO sale_sort (Barcode, CardNo, shop, Name, Price, Number, Discount, \"Sum\", \"Date\") ") + select, args)
                          .rowsAffected;
    if (found == 0) return {PurchaseRun::Outcome::NoRows, {}};
    nameShops(&result);
    tx.commit();
    return result;
}

// Every code a counter carries gets the counter's name, in one pass over
// the result: each row is named after its own code. The codes are read as a
// set, which needs no sort of the result; the order they were first met
// matters only when a code has several names, for the codes named before it.
void VipPurchases::nameShops(PurchaseRun* result)
{
    QHash<QString, std::vector<QVariantList>> namesOf; // by the code's text as read
    const auto namesFor = [&](const QString& code) -> std::vector<QVariantList> {
        auto it = namesOf.find(code);
        if (it == namesOf.end())
            it = namesOf.insert(code, main_.rows(QStringLiteral("SELECT DISTINCT name FROM zhuangui_base WHERE zhuanguiNo = ?"), {code}));
        return *it;
    };
    QStringList order = column(product_, QStringLiteral("SELECT DISTINCT shop FROM sale_sort WHERE shop IS NOT NULL"));
    bool ambiguous = false;
    for (const QString& code : order) ambiguous = ambiguous || namesFor(code).size() > 1;
    if (ambiguous)
        order = column(product_, QStringLiteral("SELECT shop FROM sale_sort WHERE shop IS NOT NULL GROUP BY shop ORDER BY min(rowid)"));
    QString cases;
    QVariantList args;
    QStringList codes;
    for (const QString& code : order) {
        const auto names = namesFor(code);
        // A code no counter carries keeps the code.
        if (names.empty()) continue;
        if (names.size() > 1) {
            *result = {PurchaseRun::Outcome::ManyNames, QStringLiteral("与给定的专柜号相匹配的专柜由多个，请检查专柜信息的正确性！")};
            break; // the codes named so far keep their names
        }
        cases += QStringLiteral(" WHEN ? THEN ?");
        args << code << names.front()[0];
        codes << code;
    }
    if (codes.isEmpty()) return;
    args << QVariantList(codes.begin(), codes.end());
    const QString marks = QStringLiteral("?,").repeated(codes.size() - 1) + QStringLiteral("?");
    product_.run(QStringLiteral("UPDATE sale_sort SET shop = CASE shop%1 END WHERE shop IN (%2)").arg(cases, marks), args);
}

void VipPurchases::clear() { product_.run(QStringLiteral("DELETE FROM sale_sort")); }

int VipPurchases::rowCount() { return product_.value(QStringLiteral("SELECT count(*) FROM sale_sort")).toInt(); }

QString VipPurchases::totalCaption()
{
    if (rowCount() == 0) return QStringLiteral("零元整");
    QString total = product_.value(QStringLiteral("SELECT sum(%1) FROM sale_sort").arg(sqlNumVal(QStringLiteral("trim(\"Sum\")")))).toString();
    return Renminbi(total);
}

std::optional<Counter> VipPurchases::counter(const QString& shop)
{
    const auto rows = main_.rows(QStringLiteral("SELECT name, tele, fax, address FROM zhuangui_base WHERE name = ?"), {shop.trimmed()});
    if (rows.size() != 1) return std::nullopt;
    const QVariantList& r = rows.front();
    return Counter{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()};
}

QStringList VipPurchases::barcodes()
{
    return column(product_, QStringLiteral("SELECT DISTINCT Barcode FROM bar WHERE Barcode <> '' ORDER BY Barcode"));
}

QStringList VipPurchases::cardNumbers()
{
    return column(product_, QStringLiteral("SELECT DISTINCT CardNo FROM Sale_VIP WHERE CardNo <> '' ORDER BY CardNo"));
}

QStringList VipPurchases::counterNames()
{
    return column(main_, QStringLiteral("SELECT DISTINCT name FROM zhuangui_base WHERE name <> '' ORDER BY name"));
}

} // namespace pos
