#include "documents/exchange.h"

#include "documents/stock_book.h"
#include "platform/db/database.h"
#include "shell/formats.h"

#include <vector>

namespace documents {

namespace {

const QString kRateEmpty = QStringLiteral("换货率为空，请输入换货率！");
const QString kRateAboveOne = QStringLiteral("换货率不能大于 1 ！");
const QString kRateBelowZero = QStringLiteral("换货率不能小于 0 ！");
const QString kPeriodEmpty = QStringLiteral("时间段为空，请输入时间段！");
const QString kNameEmpty = QStringLiteral("经销商名不能为空！ ");
const QString kNameUnknown = QStringLiteral("该经销商暂不存在，请检查经销商名称的正确性！");
const QString kBarcodeEmpty = QStringLiteral("请输入想要退的产品的条码！");
const QString kQuantityEmpty = QStringLiteral("请输入产品数量！");
const QString kStockShort = QStringLiteral("库存不足，请重新给定产品数量！");
const QString kNoStockRow = QStringLiteral("没有满足条件的纪录，请重新给定条码！");
const QString kSeveralStockRows = QStringLiteral("满足给定条件的记录有多条，请重新给定条件！");

// The distributor's stock rows of a barcode; the row's idname is the
// distributor's saler_id as text, compared by its number.
const QString kStockRowsOfDistributor =
    QStringLiteral(" FROM %1 k JOIN saler_base s ON CAST(k.idname AS REAL) = s.saler_id"
                   " WHERE k.barcode = ? AND s.name = ?")
        .arg(StockBook::stockTable(Book::Distributor));

// A condition of the allowance applies when its text is not empty, and then
// compares with the trimmed text: a text of blanks asks for an empty value.
void addCondition(QString& where, QVariantList& args, const QString& column, const QString& text)
{
    if (text.isEmpty()) return;
    where += QStringLiteral(" AND %1 = ?").arg(column);
    args << text.trimmed();
}

// The first day of a period of N days back from today, that day included;
// a period reaching before the calendar takes every date.
QString periodStart(const QString& period, const QDate& today)
{
    const QDate start = today.addDays(-static_cast<qint64>(numVal(period.trimmed())));
    return start.isValid() ? isoDate(start) : QString();
}

} // namespace

void ExchangeService::clearAllowance() { db_.run(QStringLiteral("DELETE FROM saler_huanhuo_body")); }

std::optional<ExchangeRefusal> ExchangeService::checkAllowance(const AllowanceConditions& c)
{
    if (c.rate.isEmpty()) return ExchangeRefusal{kRateEmpty, QStringLiteral("txtHuolv")};
    const double rate = numVal(c.rate);
    if (rate > 1) return ExchangeRefusal{kRateAboveOne, QStringLiteral("txtHuolv"), true};
    if (rate < 0) return ExchangeRefusal{kRateBelowZero, QStringLiteral("txtHuolv"), true};
    if (c.period.isEmpty()) return ExchangeRefusal{kPeriodEmpty, QStringLiteral("txtTime")};
    return std::nullopt;
}

void ExchangeService::runAllowance(const AllowanceConditions& c, const QDate& today)
{
    QString where = QStringLiteral(" WHERE h.buydate >= ?");
    QVariantList args{numVal(c.rate), periodStart(c.period, today)};
    addCondition(where, args, QStringLiteral("s.name"), c.distributor);
    addCondition(where, args, QStringLiteral("h.table1"), c.orderNo);
    addCondition(where, args, QStringLiteral("b.barcode"), c.barcode);

    db::Transaction tx(db_, db::Transaction::Lock::Read);
    db_.run(QStringLiteral("DELETE FROM saler_huanhuo_body"));
    db_.run(QStringLiteral("INSERT INTO saler_huanhuo_body (barcode, moneny, Mmoneny)"
                           " SELECT b.barcode, SUM(b.summoneny), ? * SUM(b.summoneny)"
                           " FROM saler_body b"
                           " JOIN saler_head h ON CAST(b.no1 AS REAL) = h.no1"
                           " JOIN saler_base s ON s.saler_id = CAST(h.id AS REAL)") +
                where + QStringLiteral(" GROUP BY b.barcode"),
            args);
    // Each barcode takes the article name of its first delivery line of any
    // document or distributor.
    db_.run(QStringLiteral("UPDATE saler_huanhuo_body SET name = COALESCE("
                           "(SELECT b.m_huohao FROM saler_body b WHERE b.barcode = saler_huanhuo_body.barcode"
                           " ORDER BY b.rowid LIMIT 1), '') WHERE barcode <> ''"));
    tx.commit();
}

double ExchangeService::allowanceTotal()
{
    return db_.value(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM saler_huanhuo_body")
                         .arg(sqlRoundHalfAway(QStringLiteral("Mmoneny"), 2)))
        .toDouble();
}

ExchangeService::Lookup ExchangeService::findDistributor(const QString& nameText)
{
    if (nameText.isEmpty()) return {ExchangeRefusal{kNameEmpty, QStringLiteral("combo_Saler")}, std::nullopt};
    const auto rows = db_.rows(QStringLiteral("SELECT name, tele, fax, address FROM saler_base WHERE name = ? LIMIT 2"),
                               {nameText.trimmed()});
    if (rows.empty()) return {ExchangeRefusal{kNameUnknown, QStringLiteral("combo_Saler"), true}, std::nullopt};
    if (rows.size() > 1) return {};
    const auto& r = rows.front();
    return {std::nullopt, DistributorCard{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()}};
}

void ExchangeService::clearExchangeGoods()
{
    db::Transaction tx(db_, db::Transaction::Lock::Read);
    db_.run(QStringLiteral("DELETE FROM saler_huanhuo_tui_temp"));
    db_.run(QStringLiteral("DELETE FROM saler_huanhuo_jin_temp"));
    tx.commit();
}

QStringList ExchangeService::returnedBarcodes(const QString& barcodeText, const QString& nameText)
{
    QStringList out;
    const auto rows = db_.rows(QStringLiteral("SELECT DISTINCT barcode FROM %1"
                                              " WHERE (? = '' OR instr(barcode, ?) > 0)"
                                              " AND (? = '' OR instr(m_huohao, ?) > 0) ORDER BY barcode")
                                   .arg(StockBook::stockTable(Book::Distributor)),
                               {barcodeText.trimmed(), barcodeText.trimmed(), nameText.trimmed(), nameText.trimmed()});
    for (const auto& r : rows)
        if (!r[0].toString().isEmpty()) out << r[0].toString();
    return out;
}

std::optional<ExchangeRefusal> ExchangeService::addReturned(const QString& barcodeText, const QString& quantityText,
                                                            const QString& distributor)
{
    if (barcodeText.isEmpty()) return ExchangeRefusal{kBarcodeEmpty, QStringLiteral("combo_barcode_tui")};
    const double q = numVal(quantityText.trimmed());
    // A quantity that reads as no pieces would add an empty row.
    if (quantityText.isEmpty() || q <= 0) return ExchangeRefusal{kQuantityEmpty, QStringLiteral("txtnumber_tui")};
    const QVariantList key{barcodeText.trimmed(), distributor.trimmed()};

    const auto stock = db_.rows(QStringLiteral("SELECT DISTINCT k.amount1, k.idname") + kStockRowsOfDistributor, key);
    if (stock.empty()) return ExchangeRefusal{kNoStockRow, QStringLiteral("combo_barcode_tui"), true};
    if (stock.size() > 1) return ExchangeRefusal{kSeveralStockRows, QString()};
    if (q > stock.front()[0].toDouble()) return ExchangeRefusal{kStockShort, QStringLiteral("txtnumber_tui"), true};

    // Two rows of the same quantity pass the distinct look-up above; which
    // price to take is then unclear, so the add is refused with a reason.
    const auto rows = db_.rows(QStringLiteral("SELECT k.barcode, k.m_huohao, k.price") + kStockRowsOfDistributor, key);
    if (rows.size() != 1) return ExchangeRefusal{kSeveralStockRows, QString()};
    const auto& r = rows.front();
    const double price = r[2].toDouble();
    // An empty text or a zero figure leaves its column unset.
    auto text = [](const QVariant& v) { return v.toString().isEmpty() ? QVariant() : v; };
    auto figure = [](double v) { return v == 0 ? QVariant() : QVariant(v); };
    db_.run(QStringLiteral("INSERT INTO saler_huanhuo_tui_temp (barcode, name, price, amount, summoneny)"
                           " VALUES (?, ?, ?, ?, ?)"),
            {text(r[0]), text(r[1]), figure(price), figure(q), figure(price * q)});
    return std::nullopt;
}

} // namespace documents
