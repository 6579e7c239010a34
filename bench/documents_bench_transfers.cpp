// Transfers between two counters and between two distributors, and the
// counter transfer booked in turns, against their bares
// (bench/documents_bench.cpp).
#include "bench/documents_bench_bares.h"
#include "bench/documents_bench_world.h"
#include "documents/counter_transfer.h"
#include "documents/distributor_transfer.h"

#include <string>

namespace docbench {
namespace {

// ---------------------------------------------------------------------------
// Transfers between two counters and between two distributors

struct Transferring {
    std::string base, baseKey, head, line, posted, counters, stock;
};
const Transferring kCounterTransfer{"zhuangui_base", "zhuangui_id", "zhuangui_diaohuo_head", "zhuangui_diaohuo_body",
                                    "zhuangui_diaohuo_body_kc", "zhuangui_amount", "zhuangui_kc_body"};
const Transferring kDistributorTransfer{"saler_base", "saler_id", "saler_diaohuo_head", "saler_diaohuo_body",
                                        "saler_diaohuo_body_kc", "saler_amount", "saler_kc_body"};

// A transfer of n lines between two parties, unposted: each line holds
// its piece as pending on both; the sender has a stock row of every
// barcode, the receiver of half of them.
qint64 unpostedTransfer(const DocumentFormMember& kind, const Transferring& t)
{
    return document(QString::fromStdString(t.line), [&] {
        db::Database& main = shell::mainDb();
        const QString line = QString::fromStdString(t.line);
        QString from, to, fromName, toName;
        if (t.base == "zhuangui_base") {
            // Counters 6 and 7 of the generated ones, chosen by their names.
            from = QStringLiteral("6");
            to = QStringLiteral("7");
            fromName = main.value("SELECT name FROM zhuangui_base WHERE zhuangui_id = 6").toString().trimmed();
            toName = main.value("SELECT name FROM zhuangui_base WHERE zhuangui_id = 7").toString().trimmed();
        } else {
            fromName = QStringLiteral("调出经销商甲");
            toName = QStringLiteral("调入经销商乙");
            from = main.run("INSERT INTO saler_base (name) VALUES (?)", {fromName}).lastInsertId.toString();
            to = main.run("INSERT INTO saler_base (name) VALUES (?)", {toName}).lastInsertId.toString();
        }
        const bool counters = t.base == "zhuangui_base";
        DocumentService svc(main, shell::productDb(), kind);
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        svc.setParty(doc, counters ? fromName : from + u'|' + fromName, 0);
        svc.setParty(doc, counters ? toName : to + u'|' + toName, 1);
        int i = 0;
        for (const auto& b : documentBarcodes()) {
            const double p = 10.0 + i % 7;
            main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, idtxt, idname1, idtxt1, price, discount, "
                                     "amount1, summoneny, m_huohao, m_sehao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 'x', ?)")
                          .arg(line),
                      {QString::number(doc), b.at(0), from, fromName, to, toName, p, i % 4 ? QVariant(1) : QVariant(), p,
                       i % 3 ? QVariant("c") : QVariant("")});
            main.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, ?, 4, 1), (?, ?, 2, -1)")
                          .arg(QString::fromStdString(t.counters)),
                      {b.at(0), from, b.at(0), to});
            main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) VALUES ('0', ?, ?, 20, 4, 80)")
                          .arg(QString::fromStdString(t.stock)),
                      {b.at(0), from});
            if (i % 2 == 0)
                main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                         "VALUES ('0', ?, ?, 20, 2, 40)")
                              .arg(QString::fromStdString(t.stock)),
                          {b.at(0), to});
            ++i;
        }
        tx.commit();
        roughen(line, doc, 30, {QString::fromStdString(t.counters), QString::fromStdString(t.stock)});
        return doc;
    });
}

// A transfer's party: the id, as text, of the first party whose name is
// the head's (trimmed); empty when none is.
std::string transferParty(Connection& c, const Transferring& t, qint64 no1, const std::string& column)
{
    Statement s = c.prepare("SELECT CAST(b." + t.baseKey + " AS TEXT) FROM " + t.head + " h JOIN " + t.base +
                            " b ON b.rowid = (SELECT rowid FROM " + t.base + " WHERE name = trim(h." + column +
                            ") ORDER BY rowid LIMIT 1) WHERE h.no1 = ?1");
    const std::string id = s.first(no1) ? s.text(0) : std::string();
    s.done();
    return id;
}

// The party a line's stock row is booked under: the line's own (trimmed),
// the head's when the line keeps none.
std::string ownParty(const std::string& line, const std::string& head)
{
    const std::string own = trimmed(line);
    return own.empty() ? head : own;
}

// The rows a transfer makes: the sender's (no1 the line's) and the
// receiver's (no1 the sender's row's), each the trimmed barcode, the
// party `party` names, the line's price, discount and attribute columns,
// at 0 before the line moves it (?3 the sign of the move).
std::string transferMadeRow(const Transferring& t, const std::string& from, const std::string& no1,
                            const std::string& party)
{
    return "INSERT INTO " + t.stock + " (no1, barcode, idname, price, discount, " + attrs() + ", amount1, summoneny) SELECT " +
           no1 + ", trim(l.barcode), " + party + ", l.price, l.discount, " +
           attrs([](const std::string& a) { return "l." + a; }) + ", 0 + ?3 * l.amount1, 0 + ?3 * l.amount1 * l.price " + from;
}

void bareTransferPost(const std::string& mainPath, const std::string&, qint64 no1, const Transferring& t)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        Counters counters(c, t.counters);
        Stock stock(c, t.stock);
        const std::string from = transferParty(c, t, no1, "id"), to = transferParty(c, t, no1, "id1");
        Statement move = c.prepare("UPDATE " + t.stock + " SET amount1 = amount1 + ?1, summoneny = summoneny + ?2 "
                                   "WHERE rowid = ?3");
        Statement senderMake = c.prepare(transferMadeRow(t, "FROM " + t.line + " l WHERE l.rowid = ?1", "l.no1", "?2"));
        Statement receiverMake = c.prepare(transferMadeRow(t, "FROM " + t.line + " l WHERE l.rowid = ?1", "?4", "?2"));
        markPosted(c, t.head, t.posted, t.line, no1);
        Statement lineNo = c.prepare("SELECT no1 FROM " + t.line + " WHERE rowid = ?1");
        for (const Line& l : readLines(c, t.line, no, "idname", "idname1")) {
            const std::string sender = ownParty(l.party, from), receiver = ownParty(l.party1, to);
            counters.subStockAndPending(l.barcode, l.q, l.party);
            std::string kept; // the no1 of the sender's row
            if (const auto row = stock.first(l.barcode, sender)) {
                kept = row->no1;
                move.run(-l.q, -l.q * l.p, row->rowid);
            } else {
                senderMake.run(l.rowid, sender, -1.0);
                lineNo.first(l.rowid);
                kept = lineNo.text(0);
                lineNo.done();
            }
            counters.subStockAndPending(l.barcode, -l.q, l.party1);
            if (const auto row = stock.first(l.barcode, receiver)) move.run(l.q, l.q * l.p, row->rowid);
            else receiverMake.run(l.rowid, receiver, 1.0, kept);
        }
    });
}

// Set-wise: the lines are loaded once, in line order, with every row they
// reach looked up (the counters' rows never move: posting makes none; a
// stock row found stays its key's first). A line's round is its place among
// the lines of its trimmed barcode, so that within a round no two lines
// reach one row; only the lines of keys that come again are sorted into
// their rounds, and those past the first are kept apart by a partial index.
// A later round looks up again only the stock rows its lines found missing,
// which an earlier round may have made; the receiver's row is looked up
// again only for a line within one party whose sender's row was just made.
// A made row takes its attributes from its line, a receiver's its number
// from the sender's row.
void setBasedTransferPost(const std::string& mainPath, const std::string&, qint64 no1, const Transferring& t)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        const std::string from = transferParty(c, t, no1, "id"), to = transferParty(c, t, no1, "id1");
        markPosted(c, t.head, t.posted, t.line, no1);
        c.exec("CREATE TEMP TABLE IF NOT EXISTS transfer_set (r INTEGER PRIMARY KEY, k INTEGER NOT NULL DEFAULT 1, "
               "key TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, q REAL, p REAL, party TEXT COLLATE NOCASE, "
               "party1 TEXT COLLATE NOCASE, counter INTEGER, counter1 INTEGER, stock INTEGER, stock1 INTEGER); "
               "DROP INDEX IF EXISTS temp.transfer_set_k; DROP INDEX IF EXISTS temp.transfer_set_key; "
               "DELETE FROM temp.transfer_set");
        // The first counter row of the line's own party, of any party where it names none.
        const auto counter = [&](const std::string& own) {
            return "CASE WHEN " + own + " = '' THEN (SELECT min(rowid) FROM " + t.counters + " WHERE barcode = l.key) "
                   "ELSE (SELECT rowid FROM " + t.counters + " WHERE barcode = l.key AND idname = " + own + " LIMIT 1) END";
        };
        const auto row = [&](const std::string& party) {
            return "(SELECT rowid FROM " + t.stock + " WHERE barcode = l.barcode AND idname = " + party + " LIMIT 1)";
        };
        // The lines' keys and parties are worked out once (materialized), not again in each look-up; a
        // line's row is its rowid, so they need no sorting after.
        c.run("INSERT INTO temp.transfer_set (r, key, barcode, q, p, party, party1, counter, counter1, stock, stock1) "
              "WITH l AS MATERIALIZED (SELECT rowid AS r, trim(barcode) AS key, barcode, amount1 AS q, price AS p, "
              "coalesce(trim(idname), '') AS own, coalesce(trim(idname1), '') AS own1, "
              "coalesce(nullif(trim(idname), ''), ?2) AS party, coalesce(nullif(trim(idname1), ''), ?3) AS party1 FROM " +
                  t.line + " WHERE no1 = ?1 ORDER BY rowid) "
                  "SELECT r, key, barcode, q, p, party, party1, " +
                  counter("l.own") + ", " + counter("l.own1") + ", " + row("l.party") + ", " + row("l.party1") +
                  " FROM l",
              no, from, to);
        // The later rounds: the lines of the keys that come again, numbered by sorting them alone.
        c.exec("CREATE INDEX temp.transfer_set_key ON transfer_set (key); "
               "UPDATE temp.transfer_set SET k = w.k FROM (SELECT r, row_number() OVER (PARTITION BY key ORDER BY r) AS k "
               "FROM temp.transfer_set WHERE key IN (SELECT key FROM temp.transfer_set GROUP BY key HAVING count(*) > 1)) w "
               "WHERE transfer_set.r = w.r AND w.k > 1; "
               "CREATE INDEX temp.transfer_set_k ON transfer_set (k) WHERE k > 1");
        const int n = int(c.number("SELECT max(k) FROM temp.transfer_set WHERE k > 1"));
        // Round 1 reads the whole table; a later one its few lines through the index.
        const auto statement = [&](const std::string& sql, bool later) {
            return c.prepare(sql + (later ? " AND t.k = ?1 AND t.k > 1" : " AND t.k = 1"));
        };
        struct Round {
            Statement lookAgain, lower, raise, take, senderMade, within, give, receiverMade;
        };
        const auto round = [&](bool later) {
            const std::string table = "temp.transfer_set AS t";
            const std::string madeFrom = "FROM " + table + " JOIN " + t.line + " l ON l.rowid = t.r WHERE ";
            const auto again = [&](const std::string& column, const std::string& party) {
                return column + " = coalesce(" + column + ", (SELECT rowid FROM " + t.stock + " WHERE barcode = t.barcode "
                       "AND idname = t." + party + " LIMIT 1))";
            };
            return Round{
                statement("UPDATE " + table + " SET " + again("stock", "party") + ", " + again("stock1", "party1") +
                              " WHERE (t.stock IS NULL OR t.stock1 IS NULL)",
                          later),
                statement("UPDATE " + t.counters + " SET amountkc = amountkc - t.q, amount1 = amount1 - t.q FROM " + table +
                              " WHERE " + t.counters + ".rowid = t.counter",
                          later),
                statement("UPDATE " + t.counters + " SET amountkc = amountkc + t.q, amount1 = amount1 + t.q FROM " + table +
                              " WHERE " + t.counters + ".rowid = t.counter1",
                          later),
                statement("UPDATE " + t.stock + " SET amount1 = amount1 - t.q, summoneny = summoneny - t.q * t.p FROM " +
                              table + " WHERE " + t.stock + ".rowid = t.stock",
                          later),
                statement(transferMadeRow(t, madeFrom + "t.stock IS NULL", "l.no1", "t.party"), later),
                statement("UPDATE " + table + " SET " + again("stock1", "party1") +
                              " WHERE t.stock IS NULL AND t.stock1 IS NULL AND t.party = t.party1",
                          later),
                statement("UPDATE " + t.stock + " SET amount1 = amount1 + t.q, summoneny = summoneny + t.q * t.p FROM " +
                              table + " WHERE " + t.stock + ".rowid = t.stock1",
                          later),
                statement(transferMadeRow(t, madeFrom + "t.stock1 IS NULL",
                                          "CASE WHEN t.stock IS NULL THEN l.no1 ELSE (SELECT no1 FROM " + t.stock +
                                              " WHERE rowid = t.stock) END",
                                          "t.party1"),
                          later)};
        };
        Round first = round(false), later = round(true);
        for (int k = 1; k <= std::max(n, 1); ++k) {
            Round& r = k == 1 ? first : later;
            if (k > 1) r.lookAgain.run(k);
            for (Statement* s : {&r.lower, &r.raise, &r.take}) k > 1 ? s->run(k) : s->run();
            k > 1 ? r.senderMade.run(k, Null{}, -1.0) : r.senderMade.run(Null{}, Null{}, -1.0);
            for (Statement* s : {&r.within, &r.give}) k > 1 ? s->run(k) : s->run();
            k > 1 ? r.receiverMade.run(k, Null{}, 1.0) : r.receiverMade.run(Null{}, Null{}, 1.0);
        }
    });
}

// A counter transfer from counter 8 to counter 9 whose lines must be
// booked in turns: a fifth lie within one party (8 to 8, or 9 to 9, their
// two legs on one row), a tenth have a leading blank and no rows (the row
// a line makes, with the trimmed barcode, is one its own barcode does not
// find but a later line's does: every other such barcode comes again,
// plain, at the end). The rest go from 8 to 9 as in the other transfer.
// Made rough as the other documents are.
qint64 turnsTransfer()
{
    return document(QStringLiteral("turnsTransfer"), [] {
        db::Database& main = shell::mainDb();
        const QString id[] = {QStringLiteral("8"), QStringLiteral("9")};
        const QString name[] = {main.value("SELECT name FROM zhuangui_base WHERE zhuangui_id = 8").toString().trimmed(),
                                main.value("SELECT name FROM zhuangui_base WHERE zhuangui_id = 9").toString().trimmed()};
        DocumentService svc(main, shell::productDb(), counterTransferKind());
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        svc.setParty(doc, name[0], 0);
        svc.setParty(doc, name[1], 1);
        const QString line = QStringLiteral("INSERT INTO zhuangui_diaohuo_body (no1, barcode, idname, idtxt, idname1, "
                                            "idtxt1, price, discount, amount1, summoneny, m_huohao, m_sehao) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 'x', ?)");
        QVariantList again; // barcodes that come again, plain, at the end
        int i = 0;
        for (const auto& b : documentBarcodes()) {
            const double p = 10.0 + i % 7;
            const bool blankLed = i % 10 == 3;
            // 8 to 9, or within 8 (i % 10 == 1) or within 9 (i % 10 == 6).
            const int s = i % 10 == 6 ? 1 : 0, r = i % 10 == 1 ? 0 : 1;
            main.exec(line, {QString::number(doc), blankLed ? QVariant(u' ' + b.at(0).toString()) : b.at(0), id[s], name[s],
                             id[r], name[r], p, i % 4 ? QVariant(1) : QVariant(), p, i % 3 ? QVariant("c") : QVariant("")});
            if (blankLed) {
                if (i % 20 == 3) again << b.at(0);
            } else {
                main.exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES (?, '8', 4, 1), (?, '9', 2, -1)",
                          {b.at(0), b.at(0)});
                // A party's row of every barcode on the sender, of half on the receiver; none of
                // every other barcode kept within 8.
                if (i % 20 != 1)
                    main.exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                              "VALUES ('0', ?, '8', 20, 4, 80)",
                              {b.at(0)});
                if (i % 2 == 0)
                    main.exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                              "VALUES ('0', ?, '9', 20, 2, 40)",
                              {b.at(0)});
            }
            ++i;
        }
        for (const QVariant& b : again)
            main.exec(line, {QString::number(doc), b, id[0], name[0], id[1], name[1], 12.0, 1, 12.0, "c"});
        tx.commit();
        roughen(QStringLiteral("zhuangui_diaohuo_body"), doc, 30, {QStringLiteral("zhuangui_amount"), QStringLiteral("zhuangui_kc_body")});
        return doc;
    });
}

} // namespace

void postTransfer(benchmark::State& state, const Transferring& t, const DocumentFormMember& kind)
{
    postPartyDocument(state, t, kind, unpostedTransfer, bareTransferPost, setBasedTransferPost);
}
void BM_PostCounterTransfer(benchmark::State& state) { postTransfer(state, kCounterTransfer, counterTransferKind()); }
void BM_PostDistributorTransfer(benchmark::State& state) { postTransfer(state, kDistributorTransfer, distributorTransferKind()); }

// The transfer whose lines are booked in turns, against the same bares.
qint64 transferInTurns(const DocumentFormMember&, const Transferring&) { return turnsTransfer(); }
void BM_PostTransferInTurns(benchmark::State& state)
{
    postPartyDocument(state, kCounterTransfer, counterTransferKind(), transferInTurns, bareTransferPost, setBasedTransferPost);
}

} // namespace docbench
