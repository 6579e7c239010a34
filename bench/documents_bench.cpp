// Posting and reversing one purchase of n lines (n = 10,000 and 100,000),
// and posting one document of n lines of every other stock-moving kind
// (deliveries, employee purchase, sales, returns, transfers), each against
// the bare SQL that makes the same row changes in one transaction
// (statements prepared once, values bound, no layers). Each side runs to its
// commit from the same saved world, and every table of the main database is
// compared after the first round. Every case is also set beside a
// set-based bare: a temporary table of the document's lines and a few
// statements per table, the same tables after.
//
//   tovalin-bench-documents [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
#include "bench/compare.h"
#include "bench/generator.h"
#include "documents/company_return.h"
#include "documents/counter_return.h"
#include "documents/counter_sale.h"
#include "documents/counter_transfer.h"
#include "documents/delivery.h"
#include "documents/distributor_return.h"
#include "documents/distributor_transfer.h"
#include "documents/document_service.h"
#include "documents/employee_purchase.h"
#include "documents/purchase.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"
#include "shell/module1.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

using namespace documents;

namespace {

const QDate kToday(2026, 6, 1);

struct World {
    QTemporaryDir dir;
    int lines = 0;
    qint64 unposted = 0; // a document of `lines` lines
    qint64 posted = 0;   // the same lines, posted
    qint64 delivery = 0; // a delivery of `lines` lines to counter 1, unposted
    QHash<QString, qint64> documents; // further documents, made when a case first asks

    explicit World(int n) : lines(n)
    {
        const int kLines = n;
        shell::setProgramFolder(dir.path());
        const auto files = db::createAccountSetFiles(dir.path(), "bench");
        bench::Volume v;
        v.articles = kLines;
        bench::generateMasterData(files.mainDb, files.productDb, 1, v);
        shell::enterAccountSet("bench");
        db::Database& main = shell::mainDb();
        DocumentService svc(main, shell::productDb(), purchaseKind());
        const auto barcodes = shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT ?", {kLines});
        db::Transaction tx(main);
        unposted = svc.vNewDocument(kToday);
        posted = svc.vNewDocument(kToday);
        int i = 0;
        for (const auto& b : barcodes) {
            // Lines as entry writes them (entry itself is not measured here).
            for (qint64 no1 : {unposted, posted})
                main.exec("INSERT INTO cycg_input (no1, barcode, idname, price, amount1, summoneny, m_huohao) "
                          "VALUES (?, ?, '1', ?, ?, ?, 'x')",
                          {QString::number(no1), b.at(0), 10.0 + i % 7, 1 + i % 5, (10.0 + i % 7) * (1 + i % 5)});
            // Half the barcodes already have stock and cost history.
            if (i % 2 == 0) {
                main.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', ?, 9, 4, 36)",
                          {b.at(0)});
                main.exec("INSERT INTO price_table (barcode, price, amount1, date) VALUES (?, 9, 4, '2026-01-01')", {b.at(0)});
                main.exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES (?, 4, 0)", {b.at(0)});
            }
            ++i;
        }
        tx.commit();
        svc.vPostDocument(posted, kToday);

        // The delivery takes every barcode out of the stock the purchase
        // made; half of them the counter already holds.
        main.exec("INSERT OR IGNORE INTO zhuangui_base (zhuangui_id, name) VALUES (1, '一号柜')");
        DocumentService deliveries(main, shell::productDb(), deliveryKind());
        db::Transaction dtx(main);
        delivery = deliveries.vNewDocument(kToday);
        deliveries.setParty(delivery, "1|一号柜");
        i = 0;
        for (const auto& b : barcodes) {
            main.exec("INSERT INTO zhuangui_body (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao) "
                      "VALUES (?, ?, '1', ?, 1, ?, ?, 'x')",
                      {QString::number(delivery), b.at(0), 20.0 + i % 3, 1 + i % 2, (20.0 + i % 3) * (1 + i % 2)});
            main.exec("UPDATE company_amount SET amount1 = amount1 + ? WHERE barcode = ?", {1 + i % 2, b.at(0)});
            if (i % 2 == 1)
                main.exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                          "VALUES ('0', ?, '1', 20, 2, 40)",
                          {b.at(0)});
            ++i;
        }
        dtx.commit();
    }
};

World* current = nullptr;

World& world(int lines)
{
    current = &bench::worldOf<World>(lines);
    return *current;
}
World& world() { return *current; }
int lineCount() { return world().lines; }

// A document of the current world, made by `make` the first time it is asked for.
qint64 document(const QString& name, const std::function<qint64()>& make)
{
    auto& docs = world().documents;
    if (!docs.contains(name)) docs.insert(name, make());
    return docs.value(name);
}

// Our side and the bare side of a posting, every table compared.
void comparePosting(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& bare,
                    const std::function<void()>& setBased = {})
{
    bench::compare(state, bench::Sides{ours, bare, setBased, bench::everyTable(), true});
}

// ---------------------------------------------------------------------------
// The bare SQL

struct Bare {
    explicit Bare(db::Database& db) : h(db.handle()) {}
    QSqlQuery prepare(const char* sql) { return prepare(QString::fromUtf8(sql)); }
    QSqlQuery prepare(const QString& sql)
    {
        QSqlQuery q(h);
        q.prepare(sql);
        return q;
    }
    static void run(QSqlQuery& q, const QVariantList& args)
    {
        for (int i = 0; i < args.size(); ++i) q.bindValue(i, args[i]);
        if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
    }
    QSqlDatabase h;
};

struct Booking {
    QSqlQuery counterFind, counterAdd, counterSet, costLast, costAdd, stockFind, stockSet;
    explicit Booking(Bare& b)
        : counterFind(b.prepare("SELECT rowid, amountkc FROM company_amount WHERE barcode = ? LIMIT 1")),
          counterAdd(b.prepare("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES (?, ?, 0)")),
          counterSet(b.prepare("UPDATE company_amount SET amountkc = ? WHERE rowid = ?")),
          costLast(b.prepare("SELECT price, amount1 FROM price_table WHERE barcode = ? ORDER BY no1 DESC LIMIT 1")),
          costAdd(b.prepare("INSERT INTO price_table (barcode, price, amount1, date) VALUES (?, ?, ?, ?)")),
          stockFind(b.prepare("SELECT rowid, amount1 FROM company_kc_body WHERE barcode = ? LIMIT 1")),
          stockSet(b.prepare("UPDATE company_kc_body SET price = ?, amount1 = ?, summoneny = ? WHERE rowid = ?"))
    {
    }
    void counter(const QString& barcode, double q)
    {
        Bare::run(counterFind, {barcode});
        if (counterFind.next()) {
            const qint64 id = counterFind.value(0).toLongLong();
            const double kc = counterFind.value(1).toDouble();
            counterFind.finish();
            Bare::run(counterSet, {kc + q, id});
        } else {
            Bare::run(counterAdd, {barcode, q});
        }
    }
    double cost(const QString& barcode, double q, double p)
    {
        Bare::run(costLast, {barcode});
        double n = q, a = p;
        if (costLast.next()) {
            const double P = costLast.value(0).toDouble(), Q = costLast.value(1).toDouble();
            n = q + Q;
            a = n != 0 ? (p * q + P * Q) / n : 0;
        }
        costLast.finish();
        Bare::run(costAdd, {barcode, a, n, "2026-06-01"});
        return a;
    }
    // Returns false when the barcode has no stock row.
    bool stock(const QString& barcode, double q, double a, double p)
    {
        Bare::run(stockFind, {barcode});
        if (!stockFind.next()) return false;
        const qint64 id = stockFind.value(0).toLongLong();
        const double old = stockFind.value(1).toDouble();
        stockFind.finish();
        const double price = a != 0 ? a : p;
        Bare::run(stockSet, {price, old + q, price * (old + q), id});
        return true;
    }
};

void barePost(db::Database& db, qint64 no1)
{
    Bare b(db);
    Booking k(b);
    QSqlQuery flag = b.prepare("UPDATE cycg_head SET flag = '是' WHERE no1 = ?");
    QSqlQuery lines = b.prepare("SELECT barcode, amount1, price FROM cycg_input WHERE no1 = ?");
    QSqlQuery copy = b.prepare("INSERT INTO company_kc_body (no1, barcode, idname, price, amount1, summoneny, m_huohao, "
                               "m_year, m_month, m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3) "
                               "SELECT * FROM cycg_input WHERE no1 = ? AND barcode = ?");
    const QString no = QString::number(no1);
    Bare::run(flag, {no1});
    Bare::run(lines, {no});
    std::vector<std::tuple<QString, double, double>> rows;
    while (lines.next()) rows.emplace_back(lines.value(0).toString(), lines.value(1).toDouble(), lines.value(2).toDouble());
    for (const auto& [barcode, q, p] : rows) {
        k.counter(barcode, q);
        const double a = k.cost(barcode, q, p);
        if (!k.stock(barcode, q, a, p)) Bare::run(copy, {no, barcode});
    }
}

// The same row changes as set-wise statements over a temporary table of
// the document's lines, as a developer would write them when every barcode
// stands on one line (the generated documents' case): each line's last cost
// and the first counter and stock rows of its barcode looked up once, then
// one statement per table.
// The purchase's moving average over a table of lines (r, barcode, q, p,
// last_p, last_q, counter, stock): counters, the new cost of each line in
// price_table, and the stock rows the lines reach. Shared by the posting's
// and the reversal's set-based bares.
QString purchaseAverage()
{
    const QString n = QStringLiteral("(t.q + coalesce(t.last_q, 0))");
    return QStringLiteral("(CASE WHEN t.last_q IS NULL THEN t.p WHEN %1 <> 0 THEN "
                          "(t.p * t.q + t.last_p * t.last_q) / %1 ELSE 0 END)")
        .arg(n);
}

// The price a stock row takes: the new average, or the line's own when it is 0.
QString purchasePrice() { return QStringLiteral("(CASE WHEN %1 <> 0 THEN %1 ELSE t.p END)").arg(purchaseAverage()); }

void movePurchaseCosts(db::Database& db, const QString& lines)
{
    db.run(QStringLiteral("UPDATE company_amount SET amountkc = amountkc + t.q FROM %1 t WHERE company_amount.rowid = t.counter")
               .arg(lines));
    db.run(QStringLiteral("INSERT INTO company_amount (barcode, amountkc, amount1) SELECT barcode, q, 0 FROM %1 "
                          "WHERE counter IS NULL ORDER BY r")
               .arg(lines));
    db.run(QStringLiteral("INSERT INTO price_table (barcode, price, amount1, date) SELECT t.barcode, %1, %2, "
                          "'2026-06-01' FROM %3 t ORDER BY t.r")
               .arg(purchaseAverage(), QStringLiteral("(t.q + coalesce(t.last_q, 0))"), lines));
    db.run(QStringLiteral("UPDATE company_kc_body SET price = %1, amount1 = amount1 + t.q, "
                          "summoneny = %1 * (amount1 + t.q) FROM %2 t WHERE company_kc_body.rowid = t.stock")
               .arg(purchasePrice(), lines));
}

void setBasedPost(db::Database& db, qint64 no1)
{
    const QString no = QString::number(no1);
    db.run("CREATE TEMP TABLE IF NOT EXISTS post_line (r INTEGER PRIMARY KEY, barcode TEXT COLLATE NOCASE, q REAL, "
           "p REAL, last_p REAL, last_q REAL, counter INTEGER, stock INTEGER)");
    db.run("DELETE FROM temp.post_line");
    db.run("UPDATE cycg_head SET flag = '是' WHERE no1 = ?", {no1});
    db.run("INSERT INTO temp.post_line (r, barcode, q, p, last_p, last_q, counter, stock) "
           "SELECT l.rowid, l.barcode, l.amount1, l.price, c.price, c.amount1, "
           "(SELECT rowid FROM company_amount WHERE barcode = l.barcode LIMIT 1), "
           "(SELECT rowid FROM company_kc_body WHERE barcode = l.barcode LIMIT 1) "
           "FROM cycg_input l LEFT JOIN price_table c ON c.no1 = "
           "(SELECT no1 FROM price_table WHERE barcode = l.barcode ORDER BY no1 DESC LIMIT 1) WHERE l.no1 = ?",
           {no});
    movePurchaseCosts(db, "temp.post_line");
    db.run("INSERT INTO company_kc_body (no1, barcode, idname, price, amount1, summoneny, m_huohao, m_year, m_month, "
           "m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3) SELECT l.* FROM temp.post_line t "
           "JOIN cycg_input l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r");
}

// ---------------------------------------------------------------------------
// Set-based bares share this: the document's lines in a temporary table,
// each with the first counter and stock rows it reaches (looked up once per
// line before anything moves: the generated documents hold every barcode
// once), then one statement per table and kind of change.

const QString kAttrs = QStringLiteral("m_huohao, m_year, m_month, m_type, m_ling, m_sehao, m_chima, m_define1, "
                                      "m_define2, m_define3");
const QString kLineAttrs = QStringLiteral("l.m_huohao, l.m_year, l.m_month, l.m_type, l.m_ling, l.m_sehao, l.m_chima, "
                                          "l.m_define1, l.m_define2, l.m_define3");

// Fills temp.set_line: `columns` of it from `select` (the others Null).
void setLines(db::Database& db, const QString& columns, const QString& select, const QVariantList& args = {})
{
    db.run("CREATE TEMP TABLE IF NOT EXISTS set_line (r INTEGER PRIMARY KEY, barcode TEXT COLLATE NOCASE, "
           "party TEXT COLLATE NOCASE, party1 TEXT COLLATE NOCASE, q REAL, p REAL, last_p REAL, last_q REAL, "
           "counter INTEGER, counter1 INTEGER, stock INTEGER, stock1 INTEGER, cost REAL)");
    db.run("DELETE FROM temp.set_line");
    db.run(QStringLiteral("INSERT INTO temp.set_line (%1) %2").arg(columns, select), args);
}

// The first row of line l's barcode in `table`, of the party `party` names when given.
QString firstRow(const QString& table, const QString& party = {})
{
    return QStringLiteral("(SELECT rowid FROM %1 WHERE barcode = l.barcode%2 LIMIT 1)")
        .arg(table, party.isEmpty() ? QString() : QStringLiteral(" AND idname = ") + party);
}

// Goods leaving company stock, set-wise (CompanyOut's changes): the
// counters of set_line.counter1, the stock rows of set_line.stock1, a
// missing row made at the barcode's cost with the line's article texts.
void setCompanyOut(db::Database& db, db::Database& product, const QString& lineTable, const QString& no)
{
    db.run("UPDATE company_amount SET amountkc = amountkc - t.q, amount1 = amount1 - t.q FROM temp.set_line t "
           "WHERE company_amount.rowid = t.counter1");
    db.run("UPDATE company_kc_body SET amount1 = amount1 - t.q, summoneny = price * (amount1 - t.q) "
           "FROM temp.set_line t WHERE company_kc_body.rowid = t.stock1");
    db.run("UPDATE temp.set_line SET cost = (SELECT price FROM price_table p WHERE p.barcode = set_line.barcode "
           "ORDER BY p.no1 DESC LIMIT 1) WHERE stock1 IS NULL");
    // Barcodes never purchased: the article's cost, from the other file.
    for (const auto& r : db.rows("SELECT r, barcode FROM temp.set_line WHERE stock1 IS NULL AND cost IS NULL"))
        db.run("UPDATE temp.set_line SET cost = ? WHERE r = ?",
               {product.value("SELECT costprice FROM bar WHERE Barcode = ?", {r[1]}).toDouble(), r[0]});
    db.run(QStringLiteral("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny, %1) "
                          "SELECT ?, t.barcode, t.cost, -t.q, -t.q * t.cost, %2 FROM temp.set_line t "
                          "JOIN %3 l ON l.rowid = t.r WHERE t.stock1 IS NULL ORDER BY t.r")
               .arg(kAttrs, kLineAttrs, lineTable),
           {no});
}

// The reversal set-wise: the two heads as the program makes them, the
// scratch negated in place, then one statement per table for the counters,
// the cost rows and the stock rows; the copy re-issues the lines.
void setBasedReverse(db::Database& db, qint64 no1)
{
    const auto head = db.first("SELECT table1, date, saler_id, w_moneny, f_moneny FROM cycg_head WHERE no1 = ?", {no1});
    const QString base = head->value(0).toString() + "_";
    const QVariant date = head->value(1), party = head->value(2), w = head->value(3), f = head->value(4);
    int highest = 0;
    for (const auto& r : db.rows("SELECT table1 FROM cycg_head WHERE substr(table1, 1, ?) = ?", {base.size(), base}))
        highest = std::max(highest, r[0].toString().mid(base.size()).toInt());
    db.run("DELETE FROM chonghong_in_company");
    db.run("INSERT INTO chonghong_in_company SELECT * FROM cycg_input WHERE no1 = ?", {QString::number(no1)});
    const qint64 id = db.run("INSERT INTO cycg_head (table1, date, saler_id, flag, w_moneny, f_moneny) "
                             "VALUES (?, ?, ?, '冲', ?, ?)",
                             {base + QString::number(highest + 1), date, party, -w.toDouble(), -f.toDouble()})
                          .lastInsertId.toLongLong();
    db.run("UPDATE chonghong_in_company SET no1 = ?, amount1 = -amount1, summoneny = -summoneny", {QString::number(id)});
    setLines(db, "r, barcode, q, p, last_p, last_q, counter, stock",
             "SELECT l.rowid, l.barcode, l.amount1, l.price, c.price, c.amount1, " + firstRow("company_amount") + ", " +
                 firstRow("company_kc_body") +
                 " FROM chonghong_in_company l LEFT JOIN price_table c ON c.no1 = "
                 "(SELECT no1 FROM price_table WHERE barcode = l.barcode ORDER BY no1 DESC LIMIT 1)");
    db.run("INSERT INTO cycg_input SELECT * FROM chonghong_in_company");
    movePurchaseCosts(db, "temp.set_line");
    const QString price = purchasePrice();
    db.run(QStringLiteral("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) SELECT l.no1, l.barcode, "
                          "%1, t.q, %1 * t.q FROM temp.set_line t JOIN chonghong_in_company l ON l.rowid = t.r "
                          "WHERE t.stock IS NULL ORDER BY t.r")
               .arg(price));
    // The copy: the document again, under a number of its own.
    const qint64 copy = db.run("INSERT INTO cycg_head (table1, date, saler_id, flag, w_moneny, f_moneny) "
                               "VALUES (NULL, ?, ?, NULL, ?, ?)",
                               {date, party, w, f})
                            .lastInsertId.toLongLong();
    db.run("UPDATE cycg_head SET table1 = ? WHERE no1 = ?", {QStringLiteral("GSJH%1").arg(copy, 5, 10, QLatin1Char('0')), copy});
    db.run("UPDATE chonghong_in_company SET no1 = ?, amount1 = -amount1, summoneny = -summoneny", {QString::number(copy)});
    db.run("INSERT INTO cycg_input SELECT * FROM chonghong_in_company");
}

void bareReverse(db::Database& db, qint64 no1)
{
    Bare b(db);
    Booking k(b);
    QSqlQuery head = b.prepare("SELECT table1, date, saler_id, w_moneny, f_moneny FROM cycg_head WHERE no1 = ?");
    QSqlQuery clear = b.prepare("DELETE FROM chonghong_in_company");
    QSqlQuery fill = b.prepare("INSERT INTO chonghong_in_company SELECT * FROM cycg_input WHERE no1 = ?");
    QSqlQuery numbers = b.prepare("SELECT table1 FROM cycg_head WHERE substr(table1, 1, ?) = ?");
    QSqlQuery addHead = b.prepare("INSERT INTO cycg_head (table1, date, saler_id, flag, w_moneny, f_moneny) "
                                  "VALUES (?, ?, ?, ?, ?, ?)");
    QSqlQuery number = b.prepare("UPDATE cycg_head SET table1 = ? WHERE no1 = ?");
    QSqlQuery negate = b.prepare("UPDATE chonghong_in_company SET no1 = ?, amount1 = -amount1, summoneny = -summoneny");
    QSqlQuery scratch = b.prepare("SELECT rowid, barcode, amount1, price FROM chonghong_in_company");
    QSqlQuery toLines = b.prepare("INSERT INTO cycg_input SELECT * FROM chonghong_in_company");
    QSqlQuery recreate = b.prepare("INSERT INTO company_kc_body (no1, barcode, amount1) SELECT no1, barcode, 0 "
                                   "FROM chonghong_in_company WHERE rowid = ?");
    Bare::run(head, {no1});
    head.next();
    const QString base = head.value(0).toString() + "_";
    const QVariant date = head.value(1), party = head.value(2), w = head.value(3), f = head.value(4);
    head.finish();
    Bare::run(clear, {});
    Bare::run(fill, {QString::number(no1)});
    Bare::run(numbers, {base.size(), base});
    int highest = 0;
    while (numbers.next()) highest = std::max(highest, numbers.value(0).toString().mid(base.size()).toInt());
    for (int pass = 0; pass < 2; ++pass) {
        Bare::run(addHead, {pass == 0 ? QVariant(base + QString::number(highest + 1)) : QVariant(), date, party,
                            pass == 0 ? QVariant("冲") : QVariant(), pass == 0 ? -w.toDouble() : w,
                            pass == 0 ? -f.toDouble() : f});
        const qint64 id = addHead.lastInsertId().toLongLong();
        if (pass == 1) Bare::run(number, {QStringLiteral("GSJH%1").arg(id, 5, 10, QLatin1Char('0')), id});
        Bare::run(negate, {QString::number(id)});
        Bare::run(scratch, {});
        std::vector<std::tuple<qint64, QString, double, double>> rows;
        while (scratch.next())
            rows.emplace_back(scratch.value(0).toLongLong(), scratch.value(1).toString(), scratch.value(2).toDouble(),
                              scratch.value(3).toDouble());
        if (pass == 0)
            for (const auto& r : rows) k.counter(std::get<1>(r), std::get<2>(r));
        Bare::run(toLines, {});
        if (pass == 1) continue;
        for (const auto& [rowid, barcode, q, p] : rows) {
            const double a = k.cost(barcode, q, p);
            if (!k.stock(barcode, q, a, p)) {
                Bare::run(recreate, {rowid});
                k.stock(barcode, q, a, p);
            }
        }
    }
}

// Goods leaving company stock as a posting books them: both counters
// lowered, the stock row lowered at its unit cost, or made at the
// barcode's cost with the line's article texts when missing.
struct CompanyOut {
    CompanyOut(Bare& b, db::Database& product, const QString& lineTable)
        : counters(b.prepare("UPDATE company_amount SET amountkc = amountkc - ?, amount1 = amount1 - ? "
                             "WHERE rowid = (SELECT rowid FROM company_amount WHERE barcode = ? LIMIT 1)")),
          find(b.prepare("SELECT rowid, amount1, price FROM company_kc_body WHERE barcode = ? LIMIT 1")),
          set(b.prepare("UPDATE company_kc_body SET amount1 = ?, summoneny = ? WHERE rowid = ?")),
          costLast(b.prepare("SELECT price FROM price_table WHERE barcode = ? ORDER BY no1 DESC LIMIT 1")),
          add(b.prepare(QStringLiteral("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny, m_huohao, "
                                       "m_year, m_month, m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, "
                                       "m_define3) SELECT ?, ?, ?, ?, ?, m_huohao, m_year, m_month, m_type, m_ling, "
                                       "m_sehao, m_chima, m_define1, m_define2, m_define3 FROM %1 WHERE rowid = ?")
                            .arg(lineTable))),
          articleCost(product.handle())
    {
        articleCost.prepare("SELECT costprice FROM bar WHERE Barcode = ?");
    }
    void take(const QString& no, const QString& barcode, double q, qint64 lineRowid)
    {
        Bare::run(counters, {q, q, barcode});
        Bare::run(find, {barcode});
        if (find.next()) {
            const qint64 id = find.value(0).toLongLong();
            const double amount = find.value(1).toDouble() - q, price = find.value(2).toDouble();
            find.finish();
            Bare::run(set, {amount, price * amount, id});
            return;
        }
        find.finish();
        Bare::run(costLast, {barcode});
        double cost = 0;
        if (costLast.next()) {
            cost = costLast.value(0).toDouble();
        } else {
            Bare::run(articleCost, {barcode});
            if (articleCost.next()) cost = articleCost.value(0).toDouble();
            articleCost.finish();
        }
        costLast.finish();
        Bare::run(add, {no, barcode, cost, -q, -q * cost, lineRowid});
    }
    QSqlQuery counters, find, set, costLast, add, articleCost;
};

// The receiving side of a delivery: its tables and how its stock row's
// money follows an arriving line.
struct Receiving {
    const char *head, *line, *posted, *stock, *counter;
    bool addsLineMoney; // money += q x p (distributor) instead of new quantity x p (counter)
};
const Receiving kToCounter{"zhuangui_head", "zhuangui_body", "zhuangui_body_kc", "zhuangui_kc_body",
                           "zhuangui_amount", false};
const Receiving kToDistributor{"saler_head", "saler_body", "saler_body_kc", "saler_kc_body", "saler_amount", true};

// The same row changes as the delivery's posting: flag, posted-line copy,
// and per line both stock counters, the party's stock row (a copy of the
// line when missing) and the company's stock row (valued at the cost when
// missing).
void bareDeliveryPost(db::Database& db, db::Database& product, qint64 no1, const Receiving& r = kToCounter)
{
    Bare b(db);
    // %1 head, %2 line, %3 posted lines, %4 stock, %5 counter: each statement uses a few.
    auto prepare = [&](const char* sql) {
        QString text = QString::fromUtf8(sql);
        const char* names[] = {r.head, r.line, r.posted, r.stock, r.counter};
        for (int i = 0; i < 5; ++i) text.replace(QStringLiteral("%%1").arg(i + 1), QString::fromLatin1(names[i]));
        return b.prepare(text);
    };
    QSqlQuery flag = prepare("UPDATE %1 SET flag = '是' WHERE no1 = ?");
    QSqlQuery copy = prepare("INSERT INTO %3 SELECT * FROM %2 WHERE no1 = ?");
    QSqlQuery lines = prepare("SELECT rowid, barcode, amount1, price FROM %2 WHERE no1 = ?");
    QSqlQuery counterFind = prepare("SELECT rowid FROM %5 WHERE barcode = ? AND idname = ? LIMIT 1");
    QSqlQuery counterAdd = prepare("INSERT INTO %5 (barcode, idname, amountkc, amount1) VALUES (?, ?, ?, 0)");
    QSqlQuery counterSet = prepare("UPDATE %5 SET amountkc = amountkc + ? WHERE rowid = ?");
    QSqlQuery stockFind = prepare("SELECT rowid, amount1, summoneny FROM %4 WHERE barcode = ? AND idname = ? LIMIT 1");
    QSqlQuery stockSet = prepare("UPDATE %4 SET amount1 = ?, summoneny = ? WHERE rowid = ?");
    QSqlQuery stockCopy = prepare("INSERT INTO %4 (no1, barcode, idname, price, discount, amount1, "
                                  "summoneny, m_huohao, m_year, m_month, m_type, m_ling, m_sehao, m_chima, m_define1, "
                                  "m_define2, m_define3) SELECT * FROM %2 WHERE rowid = ?");
    CompanyOut company(b, product, QString::fromLatin1(r.line));
    const QString no = QString::number(no1);
    Bare::run(flag, {no1});
    Bare::run(copy, {no});
    Bare::run(lines, {no});
    std::vector<std::tuple<qint64, QString, double, double>> rows;
    while (lines.next())
        rows.emplace_back(lines.value(0).toLongLong(), lines.value(1).toString(), lines.value(2).toDouble(),
                          lines.value(3).toDouble());
    for (const auto& [rowid, barcode, q, p] : rows) {
        Bare::run(counterFind, {barcode, "1"});
        if (counterFind.next()) {
            const qint64 id = counterFind.value(0).toLongLong();
            counterFind.finish();
            Bare::run(counterSet, {q, id});
        } else {
            counterFind.finish();
            Bare::run(counterAdd, {barcode, "1", q});
        }
        Bare::run(stockFind, {barcode, "1"});
        if (stockFind.next()) {
            const qint64 id = stockFind.value(0).toLongLong();
            const double old = stockFind.value(1).toDouble(), money = stockFind.value(2).toDouble();
            stockFind.finish();
            Bare::run(stockSet, {old + q, r.addsLineMoney ? money + q * p : p * (old + q), id});
        } else {
            stockFind.finish();
            Bare::run(stockCopy, {rowid});
        }
        company.take(no, barcode, q, rowid);
    }
}

// The delivery set-wise: the receiver's counters and stock rows, then the
// company's side as setCompanyOut books it.
void setBasedDeliveryPost(db::Database& db, db::Database& product, qint64 no1, const Receiving& r = kToCounter)
{
    const QString no = QString::number(no1), line = QString::fromLatin1(r.line), stock = QString::fromLatin1(r.stock),
                  counter = QString::fromLatin1(r.counter);
    db.run(QStringLiteral("UPDATE %1 SET flag = '是' WHERE no1 = ?").arg(r.head), {no1});
    db.run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE no1 = ?").arg(r.posted, line), {no});
    setLines(db, "r, barcode, party, q, p, counter, stock, counter1, stock1",
             QStringLiteral("SELECT l.rowid, l.barcode, l.idname, l.amount1, l.price, %1, %2, %3, %4 FROM %5 l "
                            "WHERE l.no1 = ?")
                 .arg(firstRow(counter, "l.idname"), firstRow(stock, "l.idname"), firstRow("company_amount"),
                      firstRow("company_kc_body"), line),
             {no});
    db.run(QStringLiteral("UPDATE %1 SET amountkc = amountkc + t.q FROM temp.set_line t WHERE %1.rowid = t.counter").arg(counter));
    db.run(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) SELECT barcode, party, q, 0 "
                          "FROM temp.set_line WHERE counter IS NULL ORDER BY r")
               .arg(counter));
    db.run(QStringLiteral("UPDATE %1 SET amount1 = amount1 + t.q, summoneny = %2 FROM temp.set_line t WHERE %1.rowid = t.stock")
               .arg(stock, r.addsLineMoney ? QStringLiteral("summoneny + t.q * t.p") : QStringLiteral("t.p * (amount1 + t.q)")));
    db.run(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, discount, amount1, summoneny, %2) SELECT l.* "
                          "FROM temp.set_line t JOIN %3 l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r")
               .arg(stock, kAttrs, line));
    setCompanyOut(db, product, line, no);
}

// An employee purchase of n lines out of the company stock that the
// purchase made (half its barcodes never had stock before), unposted.
qint64 employeePurchase()
{
    return document(QStringLiteral("employeePurchase"), [] {
        world();
        db::Database& main = shell::mainDb();
        DocumentService svc(main, shell::productDb(), employeePurchaseKind());
        const auto barcodes = shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT ?", {lineCount()});
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        int i = 0;
        for (const auto& b : barcodes) {
            const double q = 1 + i % 3;
            main.exec("INSERT INTO work_body (no1, barcode, price, x_price, discount, amount1, summoneny, m_huohao) "
                      "VALUES (?, ?, 30, 24, 0.8, ?, ?, 'x')",
                      {QString::number(doc), b.at(0), q, 24 * q});
            main.exec("UPDATE company_amount SET amount1 = amount1 + ? WHERE barcode = ?", {q, b.at(0)});
            // Every other barcode loses its stock row: posting makes it at cost.
            if (i % 2 == 1) main.exec("DELETE FROM company_kc_body WHERE barcode = ?", {b.at(0)});
            ++i;
        }
        tx.commit();
        return doc;
    });
}

// The same row changes as the employee purchase's posting: flag,
// posted-line copy, and per line the company's counters and stock row.
void bareEmployeePurchasePost(db::Database& db, db::Database& product, qint64 no1)
{
    Bare b(db);
    QSqlQuery flag = b.prepare("UPDATE work_head SET flag = '是' WHERE no1 = ?");
    QSqlQuery copy = b.prepare("INSERT INTO work_body_kc SELECT * FROM work_body WHERE no1 = ?");
    QSqlQuery lines = b.prepare("SELECT rowid, barcode, amount1 FROM work_body WHERE no1 = ?");
    CompanyOut company(b, product, QStringLiteral("work_body"));
    const QString no = QString::number(no1);
    Bare::run(flag, {no1});
    Bare::run(copy, {no});
    Bare::run(lines, {no});
    std::vector<std::tuple<qint64, QString, double>> rows;
    while (lines.next())
        rows.emplace_back(lines.value(0).toLongLong(), lines.value(1).toString(), lines.value(2).toDouble());
    for (const auto& [rowid, barcode, q] : rows) company.take(no, barcode, q, rowid);
}

void setBasedEmployeePurchasePost(db::Database& db, db::Database& product, qint64 no1)
{
    const QString no = QString::number(no1);
    db.run("UPDATE work_head SET flag = '是' WHERE no1 = ?", {no1});
    db.run("INSERT INTO work_body_kc SELECT * FROM work_body WHERE no1 = ?", {no});
    setLines(db, "r, barcode, q, counter1, stock1",
             "SELECT l.rowid, l.barcode, l.amount1, " + firstRow("company_amount") + ", " + firstRow("company_kc_body") +
                 " FROM work_body l WHERE l.no1 = ?",
             {no});
    setCompanyOut(db, product, "work_body", no);
}

// ---------------------------------------------------------------------------
// A company return of n lines to supplier 1, unposted: every barcode
// the purchase stocked, most of them with a counter row holding the
// pending quantity; some barcodes lack a stock row.

qint64 companyReturn()
{
    return document(QStringLiteral("companyReturn"), [] {
        db::Database& main = shell::mainDb();
        DocumentService svc(main, shell::productDb(), companyReturnKind());
        const auto barcodes = shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT ?", {lineCount()});
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        int i = 0;
        for (const auto& b : barcodes) {
            main.exec("INSERT INTO company_back_body (no1, barcode, idname, price, amount1, summoneny, m_huohao) "
                      "VALUES (?, ?, '1', ?, 1, ?, 'x')",
                      {QString::number(doc), b.at(0), 10.0 + i % 7, 10.0 + i % 7});
            main.exec("UPDATE company_amount SET amount1 = amount1 + 1 WHERE barcode = ?", {b.at(0)});
            if (i % 10 == 9) main.exec("DELETE FROM company_kc_body WHERE barcode = ?", {b.at(0)});
            ++i;
        }
        tx.commit();
        return doc;
    });
}

// The same row changes as the company return's posting: flag, posted-line
// copy, and per line the barcode's counter row (stock and pending) and its
// stock row, which loses quantity x the line's price (made from the line
// when missing).
void bareReturnPost(db::Database& db, qint64 no1)
{
    Bare b(db);
    QSqlQuery flag = b.prepare("UPDATE company_back_head SET flag = '是' WHERE no1 = ?");
    QSqlQuery copy = b.prepare("INSERT INTO company_back_body_kc SELECT * FROM company_back_body WHERE no1 = ?");
    QSqlQuery lines = b.prepare("SELECT rowid, barcode, amount1, price FROM company_back_body WHERE no1 = ?");
    QSqlQuery counterSet = b.prepare("UPDATE company_amount SET amountkc = amountkc - ?, amount1 = amount1 - ? "
                                     "WHERE rowid = (SELECT rowid FROM company_amount WHERE barcode = ? LIMIT 1)");
    QSqlQuery stockFind = b.prepare("SELECT rowid, amount1, summoneny FROM company_kc_body WHERE barcode = ? LIMIT 1");
    QSqlQuery stockSet = b.prepare("UPDATE company_kc_body SET amount1 = ?, summoneny = ? WHERE rowid = ?");
    QSqlQuery stockAdd = b.prepare("INSERT INTO company_kc_body (no1, barcode, m_huohao, price, amount1, summoneny) "
                                   "SELECT no1, barcode, m_huohao, price, -amount1, -amount1 * price "
                                   "FROM company_back_body WHERE rowid = ?");
    const QString no = QString::number(no1);
    Bare::run(flag, {no1});
    Bare::run(copy, {no});
    Bare::run(lines, {no});
    std::vector<std::tuple<qint64, QString, double, double>> rows;
    while (lines.next())
        rows.emplace_back(lines.value(0).toLongLong(), lines.value(1).toString(), lines.value(2).toDouble(),
                          lines.value(3).toDouble());
    for (const auto& [rowid, barcode, q, p] : rows) {
        Bare::run(counterSet, {q, q, barcode});
        Bare::run(stockFind, {barcode});
        if (stockFind.next()) {
            const qint64 id = stockFind.value(0).toLongLong();
            const double amount = stockFind.value(1).toDouble(), money = stockFind.value(2).toDouble();
            stockFind.finish();
            Bare::run(stockSet, {amount - q, money - q * p, id});
        } else {
            stockFind.finish();
            Bare::run(stockAdd, {rowid});
        }
    }
}

void setBasedReturnPost(db::Database& db, qint64 no1)
{
    const QString no = QString::number(no1);
    db.run("UPDATE company_back_head SET flag = '是' WHERE no1 = ?", {no1});
    db.run("INSERT INTO company_back_body_kc SELECT * FROM company_back_body WHERE no1 = ?", {no});
    setLines(db, "r, barcode, q, p, counter, stock",
             "SELECT l.rowid, l.barcode, l.amount1, l.price, " + firstRow("company_amount") + ", " +
                 firstRow("company_kc_body") + " FROM company_back_body l WHERE l.no1 = ?",
             {no});
    db.run("UPDATE company_amount SET amountkc = amountkc - t.q, amount1 = amount1 - t.q FROM temp.set_line t "
           "WHERE company_amount.rowid = t.counter");
    db.run("UPDATE company_kc_body SET amount1 = amount1 - t.q, summoneny = summoneny - t.q * t.p FROM temp.set_line t "
           "WHERE company_kc_body.rowid = t.stock");
    db.run("INSERT INTO company_kc_body (no1, barcode, m_huohao, price, amount1, summoneny) SELECT l.no1, l.barcode, "
           "l.m_huohao, l.price, -l.amount1, -l.amount1 * l.price FROM temp.set_line t JOIN company_back_body l "
           "ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r");
}

// ---------------------------------------------------------------------------

void BM_PostPurchase(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    DocumentService svc(shell::mainDb(), shell::productDb(), purchaseKind());
    comparePosting(
        state, [&] { svc.vPostDocument(w.unposted, kToday); }, [&] { barePost(shell::mainDb(), w.unposted); },
        [&] { setBasedPost(shell::mainDb(), w.unposted); });
}

void BM_ReversePurchase(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    DocumentService svc(shell::mainDb(), shell::productDb(), purchaseKind());
    comparePosting(
        state, [&] { svc.vReverseDocument(w.posted, kToday); }, [&] { bareReverse(shell::mainDb(), w.posted); },
        [&] { setBasedReverse(shell::mainDb(), w.posted); });
}

void BM_PostDelivery(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    DocumentService svc(shell::mainDb(), shell::productDb(), deliveryKind());
    comparePosting(state, [&] { svc.vPostDocument(w.delivery, kToday); },
            [&] { bareDeliveryPost(shell::mainDb(), shell::productDb(), w.delivery); },
            [&] { setBasedDeliveryPost(shell::mainDb(), shell::productDb(), w.delivery); });
}

// A delivery of n lines to distributor 1, unposted, on the stock the
// purchase made; half of the barcodes the distributor already holds.
qint64 distributorDelivery()
{
    return document(QStringLiteral("distributorDelivery"), [] {
        world();
        db::Database& main = shell::mainDb();
        main.exec("INSERT OR IGNORE INTO saler_base (saler_id, name) VALUES (1, '甲经销商')");
        DocumentService svc(main, shell::productDb(), distributorDeliveryKind());
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        svc.setParty(doc, "1|甲经销商");
        int i = 0;
        for (const auto& b : shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT ?", {lineCount()})) {
            main.exec("INSERT INTO saler_body (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao) "
                      "VALUES (?, ?, '1', ?, 1, ?, ?, 'x')",
                      {QString::number(doc), b.at(0), 20.0 + i % 3, 1 + i % 2, (20.0 + i % 3) * (1 + i % 2)});
            main.exec("UPDATE company_amount SET amount1 = amount1 + ? WHERE barcode = ?", {1 + i % 2, b.at(0)});
            if (i % 2 == 1)
                main.exec("INSERT INTO saler_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                          "VALUES ('0', ?, '1', 20, 2, 40)",
                          {b.at(0)});
            ++i;
        }
        tx.commit();
        return doc;
    });
}

void BM_PostDistributorDelivery(benchmark::State& state)
{
    world(int(state.range(0)));
    const qint64 doc = distributorDelivery();
    DocumentService svc(shell::mainDb(), shell::productDb(), distributorDeliveryKind());
    comparePosting(state, [&] { svc.vPostDocument(doc, kToday); },
            [&] { bareDeliveryPost(shell::mainDb(), shell::productDb(), doc, kToDistributor); },
            [&] { setBasedDeliveryPost(shell::mainDb(), shell::productDb(), doc, kToDistributor); });
}

void BM_PostEmployeePurchase(benchmark::State& state)
{
    world(int(state.range(0)));
    const qint64 doc = employeePurchase();
    DocumentService svc(shell::mainDb(), shell::productDb(), employeePurchaseKind());
    comparePosting(state, [&] { svc.vPostDocument(doc, kToday); },
            [&] { bareEmployeePurchasePost(shell::mainDb(), shell::productDb(), doc); },
            [&] { setBasedEmployeePurchasePost(shell::mainDb(), shell::productDb(), doc); });
}

void BM_PostCompanyReturn(benchmark::State& state)
{
    world(int(state.range(0)));
    const qint64 doc = companyReturn();
    DocumentService svc(shell::mainDb(), shell::productDb(), companyReturnKind());
    comparePosting(state, [&] { svc.vPostDocument(doc, kToday); }, [&] { bareReturnPost(shell::mainDb(), doc); },
                   [&] { setBasedReturnPost(shell::mainDb(), doc); });
}

// ---------------------------------------------------------------------------
// Counter sales

// The tables of one seller's sales and stock, and the party the sale is by.
struct Selling {
    const char *base, *baseKey, *line, *counters, *stock, *party, *head, *posted;
    bool revalued; // the row is re-valued at the line's price (else its money goes down by q x list price)
};
const Selling kCounterSelling{"zhuangui_base",      "zhuangui_id",          "zhuangui_body_sale", "zhuangui_amount",
                              "zhuangui_kc_body",   "2|二号柜",             "zhuangui_head_sale",
                              "zhuangui_kc_body_sale", true};
const Selling kDistributorSelling{"saler_base",      "saler_id",         "saler_body_sale", "saler_amount",
                                  "saler_kc_body",   "2|乙经销商",       "saler_head_sale", "saler_kc_body_sale",
                                  false};

// A sale set-wise: the seller's counters, its stock rows, the rows it lacks
// made from the lines.
void setBasedSalePost(db::Database& db, qint64 no1, const Selling& t)
{
    const QString no = QString::number(no1), line = QString::fromLatin1(t.line), stock = QString::fromLatin1(t.stock),
                  counters = QString::fromLatin1(t.counters);
    db.run(QStringLiteral("UPDATE %1 SET flag = '是' WHERE no1 = ?").arg(t.head), {no1});
    db.run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE no1 = ?").arg(t.posted, line), {no});
    setLines(db, "r, barcode, party, q, p, counter, stock",
             QStringLiteral("SELECT l.rowid, l.barcode, l.idname, l.amount1, l.price, %1, %2 FROM %3 l WHERE l.no1 = ?")
                 .arg(firstRow(counters, "l.idname"), firstRow(stock, "l.idname"), line),
             {no});
    db.run(QStringLiteral("UPDATE %1 SET amountkc = amountkc - t.q, amount1 = amount1 - t.q FROM temp.set_line t "
                          "WHERE %1.rowid = t.counter")
               .arg(counters));
    db.run(QStringLiteral("UPDATE %1 SET amount1 = amount1 - t.q, summoneny = %2 FROM temp.set_line t WHERE %1.rowid = t.stock")
               .arg(stock, t.revalued ? QStringLiteral("t.p * (amount1 - t.q)") : QStringLiteral("summoneny - t.q * t.p")));
    db.run(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, x_price, discount, amount1, summoneny, %2) "
                          "SELECT l.no1, l.barcode, l.idname, l.price, l.x_price, %3, -l.amount1, %4 * l.amount1, %5 "
                          "FROM temp.set_line t JOIN %6 l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r")
               .arg(stock, kAttrs, t.revalued ? QStringLiteral("l.discount") : QStringLiteral("COALESCE(l.discount, 0)"),
                    t.revalued ? QStringLiteral("-l.price") : QStringLiteral("-l.x_price"), kLineAttrs, line));
}

// A sale of n lines by party 2, unposted: each line's pieces are held as
// pending on the party; it has stock rows for half the barcodes, the others
// get a row made from the line at posting.
qint64 unpostedSale(const DocumentFormMember& kind, const Selling& t)
{
    world(); // the account set and its articles
    db::Database& main = shell::mainDb();
    const QString party = QString::fromUtf8(t.party);
    main.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, name) VALUES (2, ?)").arg(t.base, t.baseKey),
              {party.section('|', 1)});
    DocumentService svc(main, shell::productDb(), kind);
    const auto barcodes = shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT ?", {lineCount()});
    db::Transaction tx(main);
    const qint64 doc = svc.vNewDocument(kToday);
    svc.setParty(doc, party);
    int i = 0;
    for (const auto& b : barcodes) {
        const double q = 1 + i % 2, list = 20.0 + i % 3;
        main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, x_price, discount, amount1, "
                                 "summoneny, m_huohao) VALUES (?, ?, '2', ?, ?, 0.8, ?, ?, 'x')")
                      .arg(t.line),
                  {QString::number(doc), b.at(0), list, list * 0.8, q, list * 0.8 * q});
        main.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, '2', 4, ?)")
                      .arg(t.counters),
                  {b.at(0), q});
        if (i % 2 == 0)
            main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                     "VALUES ('0', ?, '2', 20, 4, 80)")
                          .arg(t.stock),
                      {b.at(0)});
        ++i;
    }
    tx.commit();
    return doc;
}

qint64 counterSale()
{
    return document(QStringLiteral("counterSaleKind"), [] { return unpostedSale(counterSaleKind(), kCounterSelling); });
}

// The same row changes as the counter sale's posting: flag, posted-line
// copy, and per line the counter's stock counter (stock and pending down)
// and its stock row at the line's list price (made from the line when
// missing).
void bareCounterSalePost(db::Database& db, qint64 no1)
{
    Bare b(db);
    QSqlQuery flag = b.prepare("UPDATE zhuangui_head_sale SET flag = '是' WHERE no1 = ?");
    QSqlQuery copy = b.prepare("INSERT INTO zhuangui_kc_body_sale SELECT * FROM zhuangui_body_sale WHERE no1 = ?");
    QSqlQuery lines = b.prepare("SELECT rowid, barcode, idname, amount1, price FROM zhuangui_body_sale WHERE no1 = ?");
    QSqlQuery counterSet = b.prepare("UPDATE zhuangui_amount SET amountkc = amountkc - ?, amount1 = amount1 - ? "
                                     "WHERE rowid = (SELECT rowid FROM zhuangui_amount WHERE barcode = ? AND idname = ? "
                                     "LIMIT 1)");
    QSqlQuery stockFind = b.prepare("SELECT rowid, amount1 FROM zhuangui_kc_body WHERE barcode = ? AND idname = ? LIMIT 1");
    QSqlQuery stockSet = b.prepare("UPDATE zhuangui_kc_body SET amount1 = ?, summoneny = ? WHERE rowid = ?");
    QSqlQuery stockMake = b.prepare(
        "INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, x_price, discount, amount1, summoneny, m_huohao, "
        "m_year, m_month, m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3) "
        "SELECT no1, barcode, idname, price, x_price, discount, -amount1, -price * amount1, m_huohao, m_year, m_month, "
        "m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3 FROM zhuangui_body_sale WHERE rowid = ?");
    const QString no = QString::number(no1);
    Bare::run(flag, {no1});
    Bare::run(copy, {no});
    Bare::run(lines, {no});
    std::vector<std::tuple<qint64, QString, QString, double, double>> rows;
    while (lines.next())
        rows.emplace_back(lines.value(0).toLongLong(), lines.value(1).toString(), lines.value(2).toString(),
                          lines.value(3).toDouble(), lines.value(4).toDouble());
    for (const auto& [rowid, barcode, counter, q, p] : rows) {
        Bare::run(counterSet, {q, q, barcode, counter});
        Bare::run(stockFind, {barcode, counter});
        if (stockFind.next()) {
            const qint64 id = stockFind.value(0).toLongLong();
            const double left = stockFind.value(1).toDouble() - q;
            stockFind.finish();
            Bare::run(stockSet, {left, p * left, id});
        } else {
            stockFind.finish();
            Bare::run(stockMake, {rowid});
        }
    }
}

void BM_PostCounterSale(benchmark::State& state)
{
    world(int(state.range(0)));
    const qint64 doc = counterSale();
    DocumentService svc(shell::mainDb(), shell::productDb(), counterSaleKind());
    comparePosting(state, [&] { svc.vPostDocument(doc, kToday); },
                   [&] { bareCounterSalePost(shell::mainDb(), doc); },
                   [&] { setBasedSalePost(shell::mainDb(), doc, kCounterSelling); });
}

BENCHMARK(BM_PostCounterSale)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---------------------------------------------------------------------------
// Distributor sales

qint64 distributorSale()
{
    return document(QStringLiteral("distributorSaleKind"), [] { return unpostedSale(distributorSaleKind(), kDistributorSelling); });
}

// The same row changes as the distributor sale's posting: flag, posted-line
// copy, and per line the distributor's counter (stock and pending down) and
// its stock row (money down by q x list price; made from the line at
// -q x charged price when missing).
void bareDistributorSalePost(db::Database& db, qint64 no1)
{
    Bare b(db);
    QSqlQuery flag = b.prepare("UPDATE saler_head_sale SET flag = '是' WHERE no1 = ?");
    QSqlQuery copy = b.prepare("INSERT INTO saler_kc_body_sale SELECT * FROM saler_body_sale WHERE no1 = ?");
    QSqlQuery lines = b.prepare("SELECT rowid, barcode, idname, amount1, price FROM saler_body_sale WHERE no1 = ?");
    QSqlQuery counterSet = b.prepare("UPDATE saler_amount SET amountkc = amountkc - ?, amount1 = amount1 - ? "
                                     "WHERE rowid = (SELECT rowid FROM saler_amount WHERE barcode = ? AND idname = ? "
                                     "LIMIT 1)");
    QSqlQuery stockFind = b.prepare("SELECT rowid FROM saler_kc_body WHERE barcode = ? AND idname = ? LIMIT 1");
    QSqlQuery stockSet = b.prepare("UPDATE saler_kc_body SET amount1 = amount1 - ?, summoneny = summoneny - ? "
                                   "WHERE rowid = ?");
    QSqlQuery stockMake = b.prepare(
        "INSERT INTO saler_kc_body (no1, barcode, idname, price, x_price, discount, amount1, summoneny, m_huohao, "
        "m_year, m_month, m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3) "
        "SELECT no1, barcode, idname, price, x_price, COALESCE(discount, 0), -amount1, -x_price * amount1, m_huohao, "
        "m_year, m_month, m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3 FROM saler_body_sale "
        "WHERE rowid = ?");
    const QString no = QString::number(no1);
    Bare::run(flag, {no1});
    Bare::run(copy, {no});
    Bare::run(lines, {no});
    std::vector<std::tuple<qint64, QString, QString, double, double>> rows;
    while (lines.next())
        rows.emplace_back(lines.value(0).toLongLong(), lines.value(1).toString(), lines.value(2).toString(),
                          lines.value(3).toDouble(), lines.value(4).toDouble());
    for (const auto& [rowid, barcode, seller, q, p] : rows) {
        Bare::run(counterSet, {q, q, barcode, seller});
        Bare::run(stockFind, {barcode, seller});
        if (stockFind.next()) {
            const qint64 id = stockFind.value(0).toLongLong();
            stockFind.finish();
            Bare::run(stockSet, {q, q * p, id});
        } else {
            stockFind.finish();
            Bare::run(stockMake, {rowid});
        }
    }
}

void BM_PostDistributorSale(benchmark::State& state)
{
    world(int(state.range(0)));
    const qint64 doc = distributorSale();
    DocumentService svc(shell::mainDb(), shell::productDb(), distributorSaleKind());
    comparePosting(state, [&] { svc.vPostDocument(doc, kToday); },
                   [&] { bareDistributorSalePost(shell::mainDb(), doc); },
                   [&] { setBasedSalePost(shell::mainDb(), doc, kDistributorSelling); });
}

BENCHMARK(BM_PostDistributorSale)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---------------------------------------------------------------------------
// Counter returns

// The tables of one returning party's returns and stock, the party, and how
// the company row the goods come back to is valued.
struct Returning {
    const char *base, *baseKey, *head, *line, *posted, *counters, *stock, *party;
    bool companyMoneyAdded; // false: the company row is re-valued at the line's price
};
const Returning kFromCounter{"zhuangui_base", "zhuangui_id", "zhuangui_back_head", "zhuangui_back_body",
                             "zhuangui_back_body_kc", "zhuangui_amount", "zhuangui_kc_body", "3|三号柜", false};
const Returning kFromDistributor{"saler_base", "saler_id", "saler_back_head", "saler_back_body",
                                 "saler_back_body_kc", "saler_amount", "saler_kc_body", "3|丙经销商", true};

// A return of n lines from party 3, unposted: each line holds its
// piece as pending on the party; the party lacks a stock row for one
// barcode in ten, and the company for half of them (the purchase stocked
// every other barcode).
qint64 unpostedReturn(const DocumentFormMember& kind, const Returning& t)
{
    world();
    db::Database& main = shell::mainDb();
    const QString party = QString::fromUtf8(t.party);
    main.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, name) VALUES (3, ?)").arg(t.base, t.baseKey),
              {party.section('|', 1)});
    DocumentService svc(main, shell::productDb(), kind);
    const auto barcodes = shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT ?", {lineCount()});
    db::Transaction tx(main);
    const qint64 doc = svc.vNewDocument(kToday);
    svc.setParty(doc, party);
    int i = 0;
    for (const auto& b : barcodes) {
        main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny, m_huohao) "
                                 "VALUES (?, ?, '3', ?, 1, ?, 'x')")
                      .arg(t.line),
                  {QString::number(doc), b.at(0), 10.0 + i % 7, 10.0 + i % 7});
        main.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, '3', 4, 1)")
                      .arg(t.counters),
                  {b.at(0)});
        if (i % 10 != 9)
            main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                     "VALUES ('0', ?, '3', 20, 4, 80)")
                          .arg(t.stock),
                      {b.at(0)});
        ++i;
    }
    tx.commit();
    return doc;
}

qint64 counterReturn()
{
    return document(QStringLiteral("counterReturnKind"), [] { return unpostedReturn(counterReturnKind(), kFromCounter); });
}

// The same row changes as a return's posting: flag, posted-line copy, and
// per line the party's counters (stock and pending down), its stock row out
// at the line's price and the company's stock row in (re-valued at the
// line's price, or its money up by q x price), a missing one made from the
// line.
void bareReturnFromPartyPost(db::Database& db, qint64 no1, const Returning& t)
{
    Bare b(db);
    const auto sql = [&t](const char* text) {
        return QString::fromUtf8(text)
            .replace("{head}", t.head)
            .replace("{line}", t.line)
            .replace("{posted}", t.posted)
            .replace("{counters}", t.counters)
            .replace("{stock}", t.stock);
    };
    QSqlQuery flag = b.prepare(sql("UPDATE {head} SET flag = '是' WHERE no1 = ?"));
    QSqlQuery copy = b.prepare(sql("INSERT INTO {posted} SELECT * FROM {line} WHERE no1 = ?"));
    QSqlQuery lines = b.prepare(sql("SELECT rowid, barcode, idname, amount1, price FROM {line} WHERE no1 = ?"));
    QSqlQuery counterSet = b.prepare(sql("UPDATE {counters} SET amountkc = amountkc - ?, amount1 = amount1 - ? "
                                         "WHERE rowid = (SELECT rowid FROM {counters} WHERE barcode = ? AND idname = ? "
                                         "LIMIT 1)"));
    QSqlQuery partyFind = b.prepare(sql("SELECT rowid, amount1 FROM {stock} WHERE barcode = ? AND idname = ? LIMIT 1"));
    QSqlQuery partyStockSet = b.prepare(sql("UPDATE {stock} SET amount1 = ?, summoneny = ? WHERE rowid = ?"));
    QSqlQuery partyMake = b.prepare(sql(
        "INSERT INTO {stock} (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao, m_year, "
        "m_month, m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3) "
        "SELECT no1, barcode, idname, price, discount, -amount1, -price * amount1, m_huohao, m_year, m_month, m_type, "
        "m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3 FROM {line} WHERE rowid = ?"));
    QSqlQuery companyFind = b.prepare("SELECT rowid, amount1 FROM company_kc_body WHERE barcode = ? LIMIT 1");
    QSqlQuery companySet = b.prepare(t.companyMoneyAdded
                                         ? "UPDATE company_kc_body SET amount1 = ?, summoneny = summoneny + ? WHERE rowid = ?"
                                         : "UPDATE company_kc_body SET amount1 = ?, summoneny = ? WHERE rowid = ?");
    QSqlQuery companyMake = b.prepare(sql(
        "INSERT INTO company_kc_body (no1, barcode, m_huohao, m_year, m_sehao, m_month, m_type, m_ling, m_chima, "
        "amount1, price, summoneny, idname) SELECT no1, barcode, m_huohao, m_year, m_sehao, m_month, m_type, m_ling, "
        "m_chima, amount1, price, summoneny, idname FROM {line} WHERE rowid = ?"));
    const QString no = QString::number(no1);
    Bare::run(flag, {no1});
    Bare::run(copy, {no});
    Bare::run(lines, {no});
    std::vector<std::tuple<qint64, QString, QString, double, double>> rows;
    while (lines.next())
        rows.emplace_back(lines.value(0).toLongLong(), lines.value(1).toString(), lines.value(2).toString(),
                          lines.value(3).toDouble(), lines.value(4).toDouble());
    for (const auto& [rowid, barcode, party, q, p] : rows) {
        Bare::run(counterSet, {q, q, barcode, party});
        Bare::run(partyFind, {barcode, party});
        if (partyFind.next()) {
            const qint64 id = partyFind.value(0).toLongLong();
            const double left = partyFind.value(1).toDouble() - q;
            partyFind.finish();
            Bare::run(partyStockSet, {left, p * left, id});
        } else {
            partyFind.finish();
            Bare::run(partyMake, {rowid});
        }
        Bare::run(companyFind, {barcode});
        if (companyFind.next()) {
            const qint64 id = companyFind.value(0).toLongLong();
            const double now = companyFind.value(1).toDouble() + q;
            companyFind.finish();
            Bare::run(companySet, {now, t.companyMoneyAdded ? q * p : p * now, id});
        } else {
            companyFind.finish();
            Bare::run(companyMake, {rowid});
        }
    }
}

// A return set-wise: the party's counters and stock rows out, the
// company's stock rows in, each table's missing rows made from the lines.
void setBasedReturnFromPartyPost(db::Database& db, qint64 no1, const Returning& t)
{
    const QString no = QString::number(no1), line = QString::fromLatin1(t.line), stock = QString::fromLatin1(t.stock),
                  counters = QString::fromLatin1(t.counters);
    db.run(QStringLiteral("UPDATE %1 SET flag = '是' WHERE no1 = ?").arg(t.head), {no1});
    db.run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE no1 = ?").arg(t.posted, line), {no});
    setLines(db, "r, barcode, party, q, p, counter, stock, stock1",
             QStringLiteral("SELECT l.rowid, l.barcode, l.idname, l.amount1, l.price, %1, %2, %3 FROM %4 l WHERE l.no1 = ?")
                 .arg(firstRow(counters, "l.idname"), firstRow(stock, "l.idname"), firstRow("company_kc_body"), line),
             {no});
    db.run(QStringLiteral("UPDATE %1 SET amountkc = amountkc - t.q, amount1 = amount1 - t.q FROM temp.set_line t "
                          "WHERE %1.rowid = t.counter")
               .arg(counters));
    db.run(QStringLiteral("UPDATE %1 SET amount1 = amount1 - t.q, summoneny = t.p * (amount1 - t.q) FROM temp.set_line t "
                          "WHERE %1.rowid = t.stock")
               .arg(stock));
    db.run(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, discount, amount1, summoneny, %2) SELECT l.no1, "
                          "l.barcode, l.idname, l.price, l.discount, -l.amount1, -l.price * l.amount1, %3 "
                          "FROM temp.set_line t JOIN %4 l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r")
               .arg(stock, kAttrs, kLineAttrs, line));
    db.run(QStringLiteral("UPDATE company_kc_body SET amount1 = amount1 + t.q, summoneny = %1 FROM temp.set_line t "
                          "WHERE company_kc_body.rowid = t.stock1")
               .arg(t.companyMoneyAdded ? QStringLiteral("summoneny + t.q * t.p") : QStringLiteral("t.p * (amount1 + t.q)")));
    db.run(QStringLiteral("INSERT INTO company_kc_body (no1, barcode, m_huohao, m_year, m_sehao, m_month, m_type, m_ling, "
                          "m_chima, amount1, price, summoneny, idname) SELECT l.no1, l.barcode, l.m_huohao, l.m_year, "
                          "l.m_sehao, l.m_month, l.m_type, l.m_ling, l.m_chima, l.amount1, l.price, l.summoneny, l.idname "
                          "FROM temp.set_line t JOIN %1 l ON l.rowid = t.r WHERE t.stock1 IS NULL ORDER BY t.r")
               .arg(line));
}

void BM_PostCounterReturn(benchmark::State& state)
{
    world(int(state.range(0)));
    const qint64 doc = counterReturn();
    DocumentService svc(shell::mainDb(), shell::productDb(), counterReturnKind());
    comparePosting(state, [&] { svc.vPostDocument(doc, kToday); },
                   [&] { bareReturnFromPartyPost(shell::mainDb(), doc, kFromCounter); },
                   [&] { setBasedReturnFromPartyPost(shell::mainDb(), doc, kFromCounter); });
}

BENCHMARK(BM_PostCounterReturn)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---------------------------------------------------------------------------
// Distributor returns

qint64 distributorReturn()
{
    return document(QStringLiteral("distributorReturnKind"), [] { return unpostedReturn(distributorReturnKind(), kFromDistributor); });
}

void BM_PostDistributorReturn(benchmark::State& state)
{
    world(int(state.range(0)));
    const qint64 doc = distributorReturn();
    DocumentService svc(shell::mainDb(), shell::productDb(), distributorReturnKind());
    comparePosting(state, [&] { svc.vPostDocument(doc, kToday); },
                   [&] { bareReturnFromPartyPost(shell::mainDb(), doc, kFromDistributor); },
                   [&] { setBasedReturnFromPartyPost(shell::mainDb(), doc, kFromDistributor); });
}

BENCHMARK(BM_PostDistributorReturn)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---------------------------------------------------------------------------
// Counter transfers

// A transfer of n lines from counter 6 to counter 7, unposted: each
// line holds its piece as pending on both counters; the sender lacks a
// stock row for one barcode in ten, the receiver for every other one.
qint64 counterTransfer()
{
    return document(QStringLiteral("counterTransfer"), [] {
        world();
        db::Database& main = shell::mainDb();
        main.exec("INSERT OR IGNORE INTO zhuangui_base (zhuangui_id, name) VALUES (6, '六号柜'), (7, '七号柜')");
        const QString from = main.value("SELECT name FROM zhuangui_base WHERE zhuangui_id = 6").toString().trimmed();
        const QString to = main.value("SELECT name FROM zhuangui_base WHERE zhuangui_id = 7").toString().trimmed();
        DocumentService svc(main, shell::productDb(), counterTransferKind());
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        svc.setParty(doc, from, 0);
        svc.setParty(doc, to, 1);
        int i = 0;
        for (const auto& b : shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT ?", {lineCount()})) {
            main.exec("INSERT INTO zhuangui_diaohuo_body (no1, barcode, idname, idtxt, idname1, idtxt1, price, "
                      "discount, amount1, summoneny, m_huohao) VALUES (?, ?, '6', ?, '7', ?, ?, 1, 1, ?, 'x')",
                      {QString::number(doc), b.at(0), from, to, 10.0 + i % 7, 10.0 + i % 7});
            main.exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES (?, '6', 4, 1), "
                      "(?, '7', 2, -1)",
                      {b.at(0), b.at(0)});
            if (i % 10 != 9)
                main.exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                          "VALUES ('0', ?, '6', 20, 4, 80)",
                          {b.at(0)});
            if (i % 2 == 0)
                main.exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                          "VALUES ('0', ?, '7', 20, 2, 40)",
                          {b.at(0)});
            ++i;
        }
        tx.commit();
        return doc;
    });
}

// The same row changes as the transfer's posting: flag, posted-line copy,
// and per line each counter's counters (the sender's stock and pending
// down, the receiver's up) and stock rows, the money moving by quantity x
// the line's price (the sender's missing row made from the line, the
// receiver's made from the line under the number of the sender's row).
void bareCounterTransferPost(db::Database& db, qint64 no1)
{
    Bare b(db);
    QSqlQuery flag = b.prepare("UPDATE zhuangui_diaohuo_head SET flag = '是' WHERE no1 = ?");
    QSqlQuery copy = b.prepare("INSERT INTO zhuangui_diaohuo_body_kc SELECT * FROM zhuangui_diaohuo_body WHERE no1 = ?");
    QSqlQuery lines =
        b.prepare("SELECT rowid, barcode, idname, idname1, amount1, price FROM zhuangui_diaohuo_body WHERE no1 = ?");
    QSqlQuery counterSet = b.prepare("UPDATE zhuangui_amount SET amountkc = amountkc + ?, amount1 = amount1 + ? "
                                     "WHERE rowid = (SELECT rowid FROM zhuangui_amount WHERE barcode = ? AND idname = ? "
                                     "LIMIT 1)");
    QSqlQuery find = b.prepare("SELECT rowid, no1 FROM zhuangui_kc_body WHERE barcode = ? AND idname = ? LIMIT 1");
    QSqlQuery move = b.prepare("UPDATE zhuangui_kc_body SET amount1 = amount1 + ?, summoneny = summoneny + ? "
                               "WHERE rowid = ?");
    QSqlQuery senderMake = b.prepare(
        "INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao, m_year, "
        "m_month, m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3) "
        "SELECT no1, barcode, idname, price, discount, -amount1, -price * amount1, m_huohao, m_year, m_month, m_type, "
        "m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3 FROM zhuangui_diaohuo_body WHERE rowid = ?");
    QSqlQuery receiverMake = b.prepare(
        "INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao, m_year, "
        "m_month, m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3) "
        "SELECT ?, barcode, idname1, price, discount, amount1, summoneny, m_huohao, m_year, m_month, m_type, "
        "m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3 FROM zhuangui_diaohuo_body WHERE rowid = ?");
    const QString no = QString::number(no1);
    Bare::run(flag, {no1});
    Bare::run(copy, {no});
    Bare::run(lines, {no});
    std::vector<std::tuple<qint64, QString, QString, QString, double, double>> rows;
    while (lines.next())
        rows.emplace_back(lines.value(0).toLongLong(), lines.value(1).toString(), lines.value(2).toString(),
                          lines.value(3).toString(), lines.value(4).toDouble(), lines.value(5).toDouble());
    for (const auto& [rowid, barcode, sender, receiver, q, p] : rows) {
        Bare::run(counterSet, {-q, -q, barcode, sender});
        Bare::run(counterSet, {q, q, barcode, receiver});
        // A receiver's row made here takes the number of the sender's row.
        QString senderNo = no;
        for (const auto& [party, sign] : {std::pair{sender, -1.0}, std::pair{receiver, 1.0}}) {
            Bare::run(find, {barcode, party});
            if (find.next()) {
                const qint64 id = find.value(0).toLongLong();
                if (sign < 0) senderNo = find.value(1).toString();
                find.finish();
                Bare::run(move, {sign * q, sign * q * p, id});
            } else {
                find.finish();
                if (sign < 0) Bare::run(senderMake, {rowid});
                else Bare::run(receiverMake, {senderNo, rowid});
            }
        }
    }
}

// A transfer set-wise (both kinds): each party's counters and stock rows,
// the sender's missing rows made from the lines, the receiver's under the
// number of the sender's row the goods came from. `receiverWhole`: a
// receiver's row is the line as it is (its own money), else it is made
// at quantity x price like the sender's.
void setBasedTransferPost(db::Database& db, qint64 no1, const QString& kind, bool receiverWhole)
{
    const QString no = QString::number(no1), line = kind + "_diaohuo_body", stock = kind + "_kc_body",
                  counters = kind + "_amount";
    db.run(QStringLiteral("UPDATE %1_diaohuo_head SET flag = '是' WHERE no1 = ?").arg(kind), {no1});
    db.run(QStringLiteral("INSERT INTO %1_diaohuo_body_kc SELECT * FROM %2 WHERE no1 = ?").arg(kind, line), {no});
    setLines(db, "r, barcode, party, party1, q, p, counter, counter1, stock, stock1",
             QStringLiteral("SELECT l.rowid, l.barcode, l.idname, l.idname1, l.amount1, l.price, %1, %2, %3, %4 "
                            "FROM %5 l WHERE l.no1 = ?")
                 .arg(firstRow(counters, "l.idname"), firstRow(counters, "l.idname1"), firstRow(stock, "l.idname"),
                      firstRow(stock, "l.idname1"), line),
             {no});
    for (const auto& [row, sign] : {std::pair{QStringLiteral("counter"), QStringLiteral("-")},
                                    std::pair{QStringLiteral("counter1"), QStringLiteral("+")}})
        db.run(QStringLiteral("UPDATE %1 SET amountkc = amountkc %3 t.q, amount1 = amount1 %3 t.q FROM temp.set_line t "
                              "WHERE %1.rowid = t.%2")
                   .arg(counters, row, sign));
    for (const auto& [row, sign] : {std::pair{QStringLiteral("stock"), QStringLiteral("-")},
                                    std::pair{QStringLiteral("stock1"), QStringLiteral("+")}})
        db.run(QStringLiteral("UPDATE %1 SET amount1 = amount1 %3 t.q, summoneny = summoneny %3 t.q * t.p "
                              "FROM temp.set_line t WHERE %1.rowid = t.%2")
                   .arg(stock, row, sign));
    db.run(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, discount, amount1, summoneny, %2) SELECT l.no1, "
                          "l.barcode, l.idname, l.price, l.discount, -t.q, -t.q * t.p, %3 FROM temp.set_line t "
                          "JOIN %4 l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r")
               .arg(stock, kAttrs, kLineAttrs, line));
    db.run(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, discount, amount1, summoneny, %2) "
                          "SELECT COALESCE(s.no1, l.no1), l.barcode, l.idname1, l.price, l.discount, %5, %3 "
                          "FROM temp.set_line t JOIN %4 l ON l.rowid = t.r LEFT JOIN %1 s ON s.rowid = t.stock "
                          "WHERE t.stock1 IS NULL ORDER BY t.r")
               .arg(stock, kAttrs, kLineAttrs, line,
                    receiverWhole ? QStringLiteral("l.amount1, l.summoneny") : QStringLiteral("t.q, t.q * t.p")));
}

void BM_PostCounterTransfer(benchmark::State& state)
{
    world(int(state.range(0)));
    const qint64 doc = counterTransfer();
    DocumentService svc(shell::mainDb(), shell::productDb(), counterTransferKind());
    comparePosting(state, [&] { svc.vPostDocument(doc, kToday); }, [&] { bareCounterTransferPost(shell::mainDb(), doc); },
                   [&] { setBasedTransferPost(shell::mainDb(), doc, "zhuangui", true); });
}

BENCHMARK(BM_PostCounterTransfer)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);


// ---------------------------------------------------------------------------
// Distributor transfers

// A transfer of n lines between two distributors of their own,
// unposted: each line holds its pieces as pending on both (the sender +q,
// the receiver -q); the sender has a stock row of every barcode, the
// receiver of half of them.
qint64 distributorTransfer()
{
    return document(QStringLiteral("distributorTransfer"), [] {
        world();
        db::Database& main = shell::mainDb();
        const QString from = main.run("INSERT INTO saler_base (name) VALUES ('调出经销商甲')").lastInsertId.toString();
        const QString to = main.run("INSERT INTO saler_base (name) VALUES ('调入经销商乙')").lastInsertId.toString();
        DocumentService svc(main, shell::productDb(), distributorTransferKind());
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        svc.setParty(doc, from + "|调出经销商甲", 0);
        svc.setParty(doc, to + "|调入经销商乙", 1);
        int i = 0;
        for (const auto& b : shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT ?", {lineCount()})) {
            const double q = 1 + i % 2, p = 20.0 + i % 3;
            main.exec("INSERT INTO saler_diaohuo_body (no1, barcode, idname, idtxt, idname1, idtxt1, price, discount, "
                      "amount1, summoneny, m_huohao) VALUES (?, ?, ?, '调出经销商甲', ?, '调入经销商乙', ?, 1, ?, ?, 'x')",
                      {QString::number(doc), b.at(0), from, to, p, q, p * q});
            main.exec("INSERT INTO saler_amount (barcode, idname, amountkc, amount1) VALUES (?, ?, 4, ?), (?, ?, 0, ?)",
                      {b.at(0), from, q, b.at(0), to, -q});
            main.exec("INSERT INTO saler_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                      "VALUES ('0', ?, ?, 20, 4, 80)",
                      {b.at(0), from});
            if (i % 2 == 0)
                main.exec("INSERT INTO saler_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                          "VALUES ('0', ?, ?, 20, 2, 40)",
                          {b.at(0), to});
            ++i;
        }
        tx.commit();
        return doc;
    });
}

// The same row changes as the transfer's posting: flag, posted-line copy,
// and per line both distributors' counters (stock and pending) and stock
// rows, each moved by quantity x the line's price; a missing receiver row
// is made from the line under the number of the sender's row.
void bareDistributorTransferPost(db::Database& db, qint64 no1)
{
    Bare b(db);
    QSqlQuery flag = b.prepare("UPDATE saler_diaohuo_head SET flag = '是' WHERE no1 = ?");
    QSqlQuery copy = b.prepare("INSERT INTO saler_diaohuo_body_kc SELECT * FROM saler_diaohuo_body WHERE no1 = ?");
    QSqlQuery lines =
        b.prepare("SELECT rowid, barcode, idname, idname1, amount1, price FROM saler_diaohuo_body WHERE no1 = ?");
    QSqlQuery counterSet = b.prepare("UPDATE saler_amount SET amountkc = amountkc + ?, amount1 = amount1 + ? "
                                     "WHERE rowid = (SELECT rowid FROM saler_amount WHERE barcode = ? AND idname = ? "
                                     "LIMIT 1)");
    QSqlQuery stockFind = b.prepare("SELECT rowid, no1 FROM saler_kc_body WHERE barcode = ? AND idname = ? LIMIT 1");
    QSqlQuery stockSet = b.prepare("UPDATE saler_kc_body SET amount1 = amount1 + ?, summoneny = summoneny + ? "
                                   "WHERE rowid = ?");
    QSqlQuery stockMake = b.prepare(
        "INSERT INTO saler_kc_body (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao, m_year, "
        "m_month, m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3) "
        "SELECT ?, barcode, ?, price, discount, ?, ?, m_huohao, m_year, m_month, m_type, m_ling, m_sehao, m_chima, "
        "m_define1, m_define2, m_define3 FROM saler_diaohuo_body WHERE rowid = ?");
    const QString no = QString::number(no1);
    Bare::run(flag, {no1});
    Bare::run(copy, {no});
    Bare::run(lines, {no});
    std::vector<std::tuple<qint64, QString, QString, QString, double, double>> rows;
    while (lines.next())
        rows.emplace_back(lines.value(0).toLongLong(), lines.value(1).toString(), lines.value(2).toString(),
                          lines.value(3).toString(), lines.value(4).toDouble(), lines.value(5).toDouble());
    for (const auto& [rowid, barcode, sender, receiver, q, p] : rows) {
        QString senderNo = no;
        for (const auto& [party, sign] : {std::pair{sender, -1.0}, {receiver, 1.0}}) {
            Bare::run(counterSet, {sign * q, sign * q, barcode, party});
            Bare::run(stockFind, {barcode, party});
            if (stockFind.next()) {
                const qint64 id = stockFind.value(0).toLongLong();
                if (sign < 0) senderNo = stockFind.value(1).toString();
                stockFind.finish();
                Bare::run(stockSet, {sign * q, sign * q * p, id});
            } else {
                stockFind.finish();
                Bare::run(stockMake, {senderNo, party, sign * q, sign * q * p, rowid});
            }
        }
    }
}

void BM_PostDistributorTransfer(benchmark::State& state)
{
    world(int(state.range(0)));
    const qint64 doc = distributorTransfer();
    DocumentService svc(shell::mainDb(), shell::productDb(), distributorTransferKind());
    comparePosting(state, [&] { svc.vPostDocument(doc, kToday); },
                   [&] { bareDistributorTransferPost(shell::mainDb(), doc); },
                   [&] { setBasedTransferPost(shell::mainDb(), doc, "saler", false); });
}

BENCHMARK(BM_PostDistributorTransfer)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);


BENCHMARK(BM_PostPurchase)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReversePurchase)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostDelivery)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostDistributorDelivery)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostEmployeePurchase)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostCompanyReturn)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
