/*
 * Fills, totals and changes the rows of Bar_Temp, a table that other programs may refill at any
 * time. Opening and filling leave this program's mark on the table; the methods that change its
 * rows look for that mark inside their own transaction and give Replaced, writing nothing, when it
 * is gone.
 */
#include "pos/price_records.h"

#include "platform/db/database.h"
#include "platform/db/scratch.h"
#include "pos_transfer/senddata.h"
#include "shell/formats.h"

namespace pos {

namespace {

// Used for the mark only. The SQL texts spell the table name out, so a new name must be changed
// there too.
const QString kTable = QStringLiteral("Bar_Temp");

// Empties the table for this program's rows.
void empty(db::Database& product)
{
    product.run(QStringLiteral("DELETE FROM Bar_Temp"));
    // Both callers hold a transaction open, so the emptying and the mark take effect together.
    db::markFilledHere(product, kTable);
}

} // namespace

QString PriceRecords::replacedMessage()
{
    return QStringLiteral("传输资料已被另一个程序的查询替换，请重新查询！");
}

bool PriceRecords::open()
{
    db::Transaction tx(product_);
    // Rows nobody marked are no program's prepared records.
    const bool another = !ours() && !product_.value(QStringLiteral("SELECT 1 FROM scratch_fill WHERE scratch = ?"),
                                                    {kTable.toLower()}).isNull();
    // This program's old rows and unmarked rows are cleared. Another program's rows stay, and
    // changes are then refused until fill takes the table over.
    if (!another) empty(product_);
    tx.commit();
    return !another;
}

bool PriceRecords::ours() { return db::filledHere(product_, kTable); }

PriceRecords::Change PriceRecords::writeRow(const std::function<bool()>& write)
{
    db::Transaction tx(product_);
    // Asked inside the transaction: no other query refills between the
    // check and the write.
    if (!ours()) return Change::Replaced;
    // Done is returned even when write gives false: it says that the records were still this
    // program's, not that a row was stored.
    if (write()) tx.commit();
    return Change::Done;
}

PriceRecords::Change PriceRecords::approve()
{
    // The check and the approval share one transaction, so the records approved are the ones found
    // to be this program's.
    db::Transaction tx(product_);
    if (!ours()) return Change::Replaced;
    approvePriceRecords(product_);
    tx.commit();
    return Change::Done;
}

int PriceRecords::fill(const PriceCriteria& c)
{
    // Conditions and values are added in step, because each ? is bound by its position.
    QStringList where;
    QVariantList args;
    const std::pair<const char*, QString> equal[] = {
        {"Name", c.name}, {"Barcode", c.barcode}, {"Price", c.price}, {"costprice", c.costPrice}};
    // Text against text: "12" is not "12.00" (letter case aside, as the tables compare).
    for (const auto& [column, value] : equal)
        if (!value.trimmed().isEmpty()) where << QStringLiteral("%1 = ?").arg(QLatin1String(column)), args << value.trimmed();
    // Two barcodes repeat to "?,?,", and cutting the last comma gives Barcode IN (?,?). An empty
    // list adds no condition.
    if (!c.barcodes.isEmpty()) {
        where << QStringLiteral("Barcode IN (%1)").arg(QStringLiteral("?,").repeated(c.barcodes.size()).chopped(1));
        for (const QString& b : c.barcodes) args << b;
    }
    // Without criteria there is no WHERE, and the whole of bar is copied.
    const QString condition = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    db::Transaction tx(product_);
    empty(product_);
    const int copied = product_
                           .run(QStringLiteral("INSERT INTO Bar_Temp (Barcode, Name, Price, costprice, Discount) "
                                               "SELECT DISTINCT Barcode, Name, Price, costprice, CAST(Discount AS TEXT) "
                                               "FROM bar") + condition,
                                args)
                           .rowsAffected;
    tx.commit();
    return copied;
}

PriceTotals PriceRecords::totals()
{
    PriceTotals t;
    QSqlQuery q = product_.exec(QStringLiteral("SELECT Price FROM Bar_Temp"));
    while (q.next()) {
        // The price is stored text read by numVal; a row with a null price is still counted.
        t.money += numVal(q.value(0).toString().trimmed());
        ++t.count;
    }
    return t;
}

PriceRecords::Change PriceRecords::multiplyDiscounts(const QString& factor)
{
    const double f = numVal(factor.trimmed());
    db::Transaction tx(product_);
    if (!ours()) return Change::Replaced;
    QSqlQuery q = product_.exec(QStringLiteral("SELECT rowid, Discount FROM Bar_Temp"));
    // The new rates are gathered first and written afterwards, so the table is not changed while
    // the query is still reading it.
    std::vector<std::pair<qint64, QString>> rates;
    while (q.next()) {
        // The stored rate and the product are each narrowed to float before rounding; plain double
        // arithmetic could give another second decimal near a half. A discount of "0.8" by a
        // factor of "0.9" becomes "0.72".
        const float product = static_cast<float>(static_cast<float>(numVal(q.value(1).toString().trimmed())) * f);
        rates.emplace_back(q.value(0).toLongLong(), QString::number(roundHalfAway(product, 2), 'f', 2));
    }
    for (const auto& [rowid, text] : rates)
        product_.run(QStringLiteral("UPDATE Bar_Temp SET Discount = ? WHERE rowid = ?"), {text, rowid});
    tx.commit();
    return Change::Done;
}

PriceRecords::Change PriceRecords::setDiscount(qint64 rowid, const QString& discount)
{
    // The write always reports true and so is committed; a rowid that is not in the table changes
    // nothing and still gives Done.
    return writeRow([&] {
        product_.run(QStringLiteral("UPDATE Bar_Temp SET Discount = ? WHERE rowid = ?"), {discount, rowid});
        return true;
    });
}

// A column name cannot be bound as a value, so it goes into the SQL text itself; the caller must
// pass the name of a column of bar.
QStringList PriceRecords::distinctValues(const QString& column)
{
    QStringList out;
    for (const QVariantList& r : product_.rows(QStringLiteral("SELECT DISTINCT %1 FROM bar WHERE %1 IS NOT NULL ORDER BY %1").arg(column)))
        out << r[0].toString();
    return out;
}

// The order matters: sortClause works out column and direction from the index, so captions stay in
// ascending and descending pairs, in the order of its columns.
const QStringList& PriceRecords::sortCaptions()
{
    static const QStringList captions{QStringLiteral("条码升序↑"), QStringLiteral("条码降序↓"), QStringLiteral("售价升序↑"),
                                      QStringLiteral("售价降序↓"), QStringLiteral("名称升序↑"), QStringLiteral("名称降序↓"),
                                      QStringLiteral("折扣升序↑"), QStringLiteral("折扣降序↓")};
    return captions;
}

std::optional<QString> PriceRecords::sortClause(const QString& caption)
{
    static const char* columns[] = {"barcode", "price", "name", "discount"};
    // "名称降序↓" has index 5: 5 / 2 = 2 picks name and the odd index picks desc, giving " order by
    // name desc".
    const int i = sortCaptions().indexOf(caption.trimmed());
    if (i < 0) return std::nullopt;
    return QStringLiteral(" order by %1 %2").arg(QLatin1String(columns[i / 2]), i % 2 ? QStringLiteral("desc") : QStringLiteral("asc"));
}

} // namespace pos
