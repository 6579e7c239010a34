#include "finance/profit_service.h"

#include "platform/db/database.h"
#include "platform/report/feed.h"
#include "shell/formats.h"

#include <cmath>

namespace finance {

namespace {

// Per barcode the counter sold (one row each, in the order of its first
// line): the first line's barcode and article number, the barcode's latest
// cost row, the sold quantity and money over the counter's lines, and the
// cost of the sold quantity taken first-in first-out from the first line
// of the barcode in each posted purchase, in ascending document order. A
// purchase is reached while the quantities before it stay below the sold
// quantity rounded to whole. Rows come from the lines whose idname is the
// id as stored; the sums count the lines whose trimmed idname is. The
// counter's lines are found in the narrow (barcode, idname) index, so that
// only they are read from the wide sales table. The sold quantity travels
// with each purchase row so that no step joins back by barcode, and so do
// the first line's quantity and price (SQLite takes a bare column from the
// row of the group's min()); the costs are materialised once for the final
// look-up.
const char* const kPerBarcode = R"(
WITH firsts AS (
    SELECT trim(barcode) AS bkey, MIN(CASE WHEN idname = ? THEN rowid END) AS first,
           SUM(%1) AS qty, SUM(%2) AS money, round(SUM(%1)) AS r
    FROM zhuangui_kc_body_sale
    WHERE rowid IN (SELECT rowid FROM zhuangui_kc_body_sale WHERE trim(idname) = ?)
    GROUP BY trim(barcode) HAVING first IS NOT NULL),
buys AS (
    SELECT f.bkey, f.r, h.no1 AS hno, MIN(i.rowid), i.amount1 AS q, i.price AS p
    FROM firsts f JOIN cycg_input i ON i.barcode = f.bkey
    JOIN cycg_head h ON h.no1 = CAST(i.no1 AS INTEGER) AND i.no1 = CAST(h.no1 AS TEXT)
    WHERE h.flag = '是' GROUP BY f.bkey, h.no1),
walk AS (
    SELECT b.bkey, b.r, b.hno, %3 AS q, %4 AS p,
           SUM(%3) OVER (PARTITION BY b.bkey ORDER BY b.hno ROWS UNBOUNDED PRECEDING) AS upto
    FROM buys b),
reach AS (
    SELECT bkey, r, q, p, upto - q AS before,
           MAX(upto) OVER (PARTITION BY bkey ORDER BY hno ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) AS most
    FROM walk),
cost AS MATERIALIZED (
    SELECT bkey, SUM(CASE WHEN q < r - before THEN q * p ELSE (r - before) * p END) AS c
    FROM reach WHERE most IS NULL OR most < r GROUP BY bkey)
SELECT l.barcode AS barcode, l.m_huohao AS huohao,
       (SELECT amount1 FROM price_table WHERE barcode = f.bkey ORDER BY no1 DESC LIMIT 1) AS q,
       (SELECT price FROM price_table WHERE barcode = f.bkey ORDER BY no1 DESC LIMIT 1) AS p,
       f.qty AS sold, f.money AS money, COALESCE((SELECT c FROM cost WHERE cost.bkey = f.bkey), 0) AS c
FROM firsts f JOIN zhuangui_kc_body_sale l ON l.rowid = f.first
ORDER BY f.first)";

const char* const kInsertRow =
    "INSERT INTO zhuangui_moneny (amount, p_price, p_SumMoneny, zhuangui_name, barcode, Sale_amount, Sale_Price,"
    " Moneny, s_SumMoneny, x_price, x_SumMoneny, tongji_date, no1, X_Moneny, m_huohao, price, amount1, summoneny)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Money is written rounded to cents.
double cents(double amount)
{
    return centsToAmount(std::llround(amount * 100));
}

// A stored number as its text: the general form, "0" for none.
QString numberText(const QVariant& stored)
{
    return stored.isNull() ? QStringLiteral("0") : generalNumber(numVal(stored.toString()));
}

} // namespace

QString profitRunNumber(qint64 no1)
{
    return QStringLiteral("ZGTJ%1").arg(no1, 4, 10, QLatin1Char('0'));
}

QString generalNumber(double value)
{
    return value == 0 ? QStringLiteral("0") : QString::number(value, 'g', 15); // no "-0"
}

QString ProfitService::perBarcodeSql()
{
    return QString::fromUtf8(kPerBarcode)
        .arg(sqlNumVal(QStringLiteral("amount1")), sqlNumVal(QStringLiteral("summoneny")),
             sqlNumVal(QStringLiteral("b.q")), sqlNumVal(QStringLiteral("b.p")));
}

ProfitRun ProfitService::run(const QString& counterText, const QDate& today)
{
    ProfitRun r;
    if (counterText.isEmpty()) {
        r.outcome = ProfitRun::Outcome::NoCounterChosen;
        return r;
    }
    const QString counter = counterText.trimmed();
    // Everything the run reads is read under its write lock: another
    // program may delete or rename the counter, or post, meanwhile.
    db::Transaction tx(db_);
    const QVariant id = db_.value(
        QStringLiteral("SELECT zhuangui_id FROM zhuangui_base WHERE name = ? ORDER BY zhuangui_id LIMIT 1"), {counter});
    if (id.isNull()) {
        r.outcome = ProfitRun::Outcome::UnknownCounter;
        return r;
    }
    const QString date = isoDate(today);
    const bool anyPosted = db_.value(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cycg_head WHERE flag = '是')")).toBool();
    r.no1 = db_.run(QStringLiteral("INSERT INTO zhuangui_moneny_head (zhuangui_name, Date) VALUES (?, ?)"), {counter, date})
                .lastInsertId.toLongLong();
    r.table1 = profitRunNumber(r.no1);
    db_.run(QStringLiteral("UPDATE zhuangui_moneny_head SET Table1 = ? WHERE no1 = ?"), {r.table1, r.no1});
    for (const auto& b : db_.rows(perBarcodeSql(), {id.toString(), id.toString()})) {
        const QString amount = numberText(b.at(2));
        const QString price = numberText(b.at(3));
        const double q = amount.toDouble(), p = price.toDouble();
        const double sold = b.at(4).toDouble(), money = b.at(5).toDouble(), fifoCost = b.at(6).toDouble();
        const QString costPrice =
            !anyPosted || q - sold == 0 ? QStringLiteral("0") : generalNumber((q * p - fifoCost) / (q - sold));
        const double x = costPrice.toDouble();
        const double salePrice = sold != 0 ? cents(money / sold) : 0;
        const double profit = cents(money - x * sold);
        db_.run(QString::fromLatin1(kInsertRow),
                {amount, price, cents(p * q), counter, b.at(0), sold, salePrice, sold != 0 ? cents(money - p * sold) : 0.0,
                 cents(money), costPrice, cents(x * q), date, QString::number(r.no1), profit, b.at(1), salePrice, sold,
                 profit});
        ++r.rows;
    }
    if (r.rows == 0) {
        db_.run(QStringLiteral("DELETE FROM zhuangui_moneny_head WHERE no1 = ?"), {r.no1});
        r.outcome = ProfitRun::Outcome::NoSales;
    }
    tx.commit();
    return r;
}

ProfitSelection ProfitService::runRows(const QString& no1)
{
    return {QStringLiteral("zhuangui_moneny WHERE no1 = ?"), {no1.trimmed()}};
}

// The runs' rows of the listed barcodes (all rows when none is listed),
// in the order stored; the first `first` of them when asked.
ProfitSelection ProfitService::selection(const std::vector<StoredRun>& runs, const QStringList& barcodes, int first)
{
    QStringList runMarks, codeMarks;
    ProfitSelection s;
    for (const StoredRun& r : runs) {
        runMarks << QStringLiteral("?");
        s.args << r.no1.trimmed();
    }
    QString where = QStringLiteral("no1 IN (%1)").arg(runMarks.join(u','));
    if (!barcodes.isEmpty()) {
        for (const QString& b : barcodes) {
            codeMarks << QStringLiteral("?");
            s.args << b;
        }
        where += QStringLiteral(" AND barcode IN (%1)").arg(codeMarks.join(u','));
    }
    if (first > 0) {
        s.from = QStringLiteral("(SELECT rowid AS rowid, * FROM zhuangui_moneny WHERE %1 ORDER BY rowid LIMIT ?) AS firstRows")
                     .arg(where);
        s.args << first;
    } else {
        s.from = QStringLiteral("zhuangui_moneny WHERE ") + where;
    }
    return s;
}

ProfitTotals ProfitService::totals(const ProfitSelection& s)
{
    const auto r = db_.first(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6")
                                 .arg(centsSumSql(QStringLiteral("X_Moneny")), centsSumSql(QStringLiteral("Moneny")),
                                      centsSumSql(QStringLiteral("x_SumMoneny")), centsSumSql(QStringLiteral("s_SumMoneny")),
                                      centsSumSql(QStringLiteral("p_SumMoneny")), s.from),
                             s.args);
    return {r->value(0).toLongLong(), r->value(1).toLongLong(), r->value(2).toLongLong(), r->value(3).toLongLong(),
            r->value(4).toLongLong()};
}

int ProfitService::count(const ProfitSelection& s)
{
    return db_.value(QStringLiteral("SELECT COUNT(*) FROM ") + s.from, s.args).toInt();
}

QStringList ProfitService::runNumbers()
{
    QStringList out;
    for (const auto& r : db_.rows(QStringLiteral("SELECT trim(Table1) FROM zhuangui_moneny_head ORDER BY no1")))
        if (const QString t = r.at(0).toString(); !t.isEmpty() && !out.contains(t)) out << t;
    return out;
}

std::vector<StoredRun> ProfitService::runsNumbered(const QString& table1)
{
    std::vector<StoredRun> out;
    for (const auto& r : db_.rows(QStringLiteral("SELECT no1, Table1, zhuangui_name, Date FROM zhuangui_moneny_head"
                                                 " WHERE Table1 = ? ORDER BY no1"),
                                  {table1.trimmed()}))
        out.push_back({r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString()});
    return out;
}

void ProfitService::fillPrint(const ProfitSelection& s, const ProfitPrintHead& head)
{
    const QString blank = QStringLiteral(""); // stored as '', where a null text would be NULL
    report::feedPrint(db_, {s.from, s.args, {}},
                      {{QStringLiteral("table1"), head.run},
                       {QStringLiteral("Company_in"), blank},
                       {QStringLiteral("Tel_in"), head.date},
                       {QStringLiteral("Fax_in"), blank},
                       {QStringLiteral("Address_in"), blank},
                       {QStringLiteral("Company_out"), blank},
                       {QStringLiteral("Tel_out"), head.counter},
                       {QStringLiteral("fax_out"), head.barcode},
                       {QStringLiteral("address_out"), blank},
                       {QStringLiteral("sort"), head.sort}});
}

} // namespace finance
