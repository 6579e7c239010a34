#include "masterdata/price_list.h"

#include "masterdata/member.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "shell/number_rules.h"

#include <QRegularExpression>

namespace masterdata {

namespace {
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

const QString kColumns = QStringLiteral("Barcode, Name, Price, costprice, Discount");

std::vector<PriceRow> toRows(const std::vector<QVariantList>& all)
{
    std::vector<PriceRow> out;
    out.reserve(all.size());
    for (const auto& r : all) out.push_back({text(r[0]), text(r[1]), text(r[2]), text(r[3]), text(r[4])});
    return out;
}
} // namespace

bool isPriceText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text.trimmed()).hasMatch();
}

QString formatPrice(const QString& text)
{
    if (text.trimmed().isEmpty()) return QString();
    if (!isPriceText(text)) return text;
    return fmtTyped(text);
}

std::vector<PriceRow> PriceList::rows(const PriceListQuery& q)
{
    if (q.barcode && !q.barcode->trimmed().isEmpty())
        return toRows(product_.rows(QStringLiteral("SELECT %1 FROM bar WHERE Barcode = ? ORDER BY rowid").arg(kColumns),
                                    {q.barcode->trimmed()}));
    QString order;
    switch (q.order) {
    case PriceListQuery::Order::Table: order = QStringLiteral("rowid"); break;
    case PriceListQuery::Order::Barcode: order = QStringLiteral("Barcode"); break;
    case PriceListQuery::Order::Name: order = QStringLiteral("Name, Barcode"); break;
    // Prices are stored as text; a price column is ordered by its value.
    case PriceListQuery::Order::Price: order = QStringLiteral("CAST(Price AS REAL), Barcode"); break;
    case PriceListQuery::Order::Discount: order = QStringLiteral("Discount, Barcode"); break;
    }
    return toRows(product_.rows(QStringLiteral("SELECT %1 FROM bar ORDER BY %2").arg(kColumns, order)));
}

qint64 PriceList::count() { return product_.value(QStringLiteral("SELECT COUNT(*) FROM bar")).toLongLong(); }

bool PriceList::exists(const QString& barcode)
{
    return !product_.value(QStringLiteral("SELECT 1 FROM bar WHERE Barcode = ?"), {barcode.trimmed()}).isNull();
}

std::optional<PriceRefusal> PriceList::check(const PriceEntry& e)
{
    // The length is read afresh from the stored structure at every save.
    const auto config = main_.first(QStringLiteral("SELECT barcodelen FROM config ORDER BY id LIMIT 1"));
    if (!config) return PriceRefusal{kNoStructure, msgbox::Icon::Warning, QString()};
    const int n = int(numVal(text(config->value(0))));
    if (n <= 0) return PriceRefusal{kBadLength, msgbox::Icon::Warning, QString()};
    if (e.barcode.trimmed().size() != n)
        return PriceRefusal{QStringLiteral("条码必须是你所设定的位数：%1位").arg(n), msgbox::Icon::Warning, QString()};
    if (e.price.trimmed().isEmpty()) return PriceRefusal{QStringLiteral("价格未输！"), msgbox::Icon::None, QStringLiteral("txtprice")};
    if (e.costPrice.trimmed().isEmpty())
        return PriceRefusal{QStringLiteral("成本价未输！"), msgbox::Icon::None, QStringLiteral("costPrice")};
    // Other windows compute with these prices: refuse what is not a number.
    if (!isPriceText(e.price))
        return PriceRefusal{QStringLiteral("销售价格必须是不小于0的数字！"), msgbox::Icon::None, QStringLiteral("txtprice")};
    if (!isPriceText(e.costPrice))
        return PriceRefusal{QStringLiteral("成本价格必须是不小于0的数字！"), msgbox::Icon::None, QStringLiteral("costPrice")};
    // Prices beyond the money range would be stored rounded through a double.
    if (!numbers::moneyTextInRange(e.price)) return PriceRefusal{numbers::kPriceOutOfRange, msgbox::Icon::None, QStringLiteral("txtprice")};
    if (!numbers::moneyTextInRange(e.costPrice))
        return PriceRefusal{numbers::kPriceOutOfRange, msgbox::Icon::None, QStringLiteral("costPrice")};
    if (e.name.trimmed().isEmpty()) return PriceRefusal{QStringLiteral("名称未输！"), msgbox::Icon::None, QStringLiteral("TxtName")};
    return std::nullopt;
}

void PriceList::write(const PriceEntry& e, const std::optional<PriceRow>& edited)
{
    const QVariantList v{e.name.trimmed(), e.barcode.trimmed(), formatPrice(e.price), formatPrice(e.costPrice)};
    db::Transaction tx(product_);
    // Another program may have changed the barcode structure since the
    // window's check: it is checked again under the write lock.
    if (const auto r = check(e)) throw RowChangedMeanwhile(r->message);
    if (!edited) {
        product_.exec(QStringLiteral("INSERT INTO bar (Name, Barcode, Price, costprice, Discount) VALUES (?, ?, ?, ?, 1)"), v);
        tx.commit();
        return;
    }
    const auto stored = toRows(product_.rows(QStringLiteral("SELECT %1 FROM bar WHERE Barcode = ?").arg(kColumns), {edited->barcode}));
    if (stored.size() != 1 || !(stored.front() == *edited)) throw RowChangedMeanwhile(kWriteFailed);
    QVariantList w = v;
    w << edited->barcode;
    product_.exec(QStringLiteral("UPDATE bar SET Name = ?, Barcode = ?, Price = ?, costprice = ?, Discount = 1 WHERE Barcode = ?"), w);
    tx.commit();
}

bool PriceList::remove(const QString& barcode)
{
    return product_.run(QStringLiteral("DELETE FROM bar WHERE Barcode = ?"), {barcode}).rowsAffected > 0;
}

std::vector<PriceRow> PriceList::tagRows(const QString& barcode, const QString& name, const QString& price)
{
    const QString b = barcode.trimmed(), n = name.trimmed(), p = formatPrice(price.trimmed());
    return toRows(product_.rows(QStringLiteral("SELECT %1 FROM bar WHERE (IFNULL(?, '') = '' OR Barcode = ?) "
                                               "AND (IFNULL(?, '') = '' OR Name = ?) "
                                               "AND (IFNULL(?, '') = '' OR Price = ?) ORDER BY rowid")
                                    .arg(kColumns),
                                {b, b, n, n, p, p}));
}

std::optional<QString> PriceList::costPriceFor(const QString& barcode)
{
    const auto r = product_.first(QStringLiteral("SELECT costprice FROM bar WHERE Barcode = ?"), {barcode.trimmed()});
    if (!r) return std::nullopt;
    const QString c = text(r->value(0)).trimmed();
    return c.isEmpty() ? QStringLiteral("0.00") : QString::number(numVal(c), 'f', 2);
}

} // namespace masterdata
