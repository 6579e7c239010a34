// A reversal through the service, as the window runs it, over every member
// it concerns: every leg gives back every line, turns or not, and the
// re-issued copy holds each line's pending quantity where the copy's
// posting will give it back.
#include "documents/document_service.h"
#include "documents/members.h"
#include "documents/stock_book.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <QMap>
#include <functional>

using namespace documents;

namespace {

const QDate kToday(2026, 5, 20);

class ReversalTest : public testkit::TovalinTest {
protected:
    // Parties 1, 2 and 3 in the member's master tables; a document of
    // party 1 (sending to party 2 where the kind has a receiver).
    qint64 document(const DocumentFormMember& m, DocumentService& svc)
    {
        const char* names[] = {"甲", "乙", "丙"};
        for (const Party* p : {&m.party, &m.party1})
            if (p->present())
                for (int id = 1; id <= 3; ++id)
                    fx.main().exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, %3) VALUES (?, ?)").arg(p->table, p->key, p->name),
                                   {id, names[id - 1]});
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        if (m.party.present()) svc.setParty(no1, QStringLiteral("1|甲"), 0);
        if (m.party1.present()) svc.setParty(no1, QStringLiteral("2|乙"), 1);
        return no1;
    }
    // A line as stored: its barcode, quantity, price 20, and its own parties.
    void line(const DocumentFormMember& m, qint64 no1, const QString& barcode, double qty, const QString& party = "1",
              const QString& party1 = "2")
    {
        QStringList cols{"no1", "barcode", "amount1", "price", "summoneny"};
        QVariantList args{QString::number(no1), barcode, qty, 20.0, qty * 20};
        if (m.lineColumns.contains("x_price")) cols << "x_price", args << 20.0;
        if (m.party.present()) cols << m.party.lineColumn, args << party;
        if (m.party1.present()) cols << m.party1.lineColumn, args << party1;
        fx.main().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(m.lineTable, cols.join(','), QStringList(cols.size(), "?").join(',')),
                       args);
    }
    // A0001 stands in company stock and in party 1's (10 pieces worth 200),
    // with counters for parties 1 to 3 that hold nothing yet.
    void stock()
    {
        auto& d = fx.main();
        d.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', 'A0001', 20, 10, 200)");
        d.exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES ('A0001', 10, 0)");
        for (const char* t : {"zhuangui_kc_body", "saler_kc_body"})
            d.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                  "VALUES ('0', 'A0001', '1', 20, 10, 200)")
                       .arg(t));
        for (const char* t : {"zhuangui_amount", "saler_amount"})
            d.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES "
                                  "('A0001', '1', 10, 0), ('A0001', '2', 0, 0), ('A0001', '3', 0, 0)")
                       .arg(t));
    }
    // Every stock row of a barcode: "table#rowid" -> quantity and money.
    QMap<QString, QPair<double, double>> stockRows(const QString& barcode)
    {
        QMap<QString, QPair<double, double>> out;
        for (const char* t : {"company_kc_body", "zhuangui_kc_body", "saler_kc_body"})
            for (const auto& r : fx.main().rows(QStringLiteral("SELECT rowid, amount1, summoneny FROM %1 WHERE barcode = ?").arg(t),
                                                {barcode}))
                out.insert(QStringLiteral("%1#%2").arg(t, r.at(0).toString()), {r.at(1).toDouble(), r.at(2).toDouble()});
        return out;
    }
    // Every counter row's pending quantity, as "table party: pending; ...".
    std::string pending(const QString& barcode)
    {
        QStringList out;
        for (const char* t : {"company_amount", "zhuangui_amount", "saler_amount"})
            for (const auto& r : fx.main().rows(QStringLiteral("SELECT idname, amount1 FROM %1 WHERE barcode = ? ORDER BY rowid").arg(t),
                                                {barcode}))
                out << QStringLiteral("%1 %2: %3").arg(t, r.at(0).toString()).arg(r.at(1).toDouble());
        return out.join(QStringLiteral("; ")).toStdString();
    }
};

// A reversal books each of its legs over every line, also where a line
// whose barcode has blanks and no row on the first leg's book makes that
// leg book in turns. The stock rows A0001 had before posting are back, and
// those the posting made are at nothing.
TEST_F(ReversalTest, EveryLegGivesBackEveryLine)
{
    const struct {
        const char* name;
        QList<QPair<const char*, double>> lines;
    } documents[] = {
        {"a line of blanks without rows after A0001", {{"A0001", 3}, {"B0002 ", 2}}},
        {"and both keys again, B0002 spelled three ways",
         {{"A0001", 3}, {"B0002 ", 2}, {"B0002", 1}, {"A0001", 1}, {" B0002", 1}, {"A0001", 2}}},
    };
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        if (m.legs.size() < 2) continue;
        for (const auto& c : documents) {
            SCOPED_TRACE(m.window.toStdString() + ", " + c.name);
            db::Transaction tx(fx.main());
            stock();
            DocumentService svc(fx.main(), fx.product(), m);
            const qint64 no1 = document(m, svc);
            for (const auto& [barcode, qty] : c.lines) line(m, no1, barcode, qty);
            const auto before = stockRows("A0001");
            svc.vPostDocument(no1, kToday);
            ASSERT_NE(stockRows("A0001"), before);
            // The rows of B0002 are gone by the time it is reversed.
            for (const char* t : {"company_kc_body", "zhuangui_kc_body", "saler_kc_body"})
                fx.main().exec(QStringLiteral("DELETE FROM %1 WHERE trim(barcode) = 'B0002'").arg(t));
            svc.vReverseDocument(no1, kToday);
            for (auto [row, figures] : stockRows("A0001").asKeyValueRange())
                EXPECT_EQ(figures, before.value(row, {0.0, 0.0})) << row.toStdString();
            tx.rollback();
        }
    }
}

// The re-issued copy holds each line's pending quantity under the line's
// own parties, as its posting gives it back: after posting and reversal
// every counter holds what it held before the posting. Whatever becomes of
// the copy then (deleted whole, a line of other parties than the head's
// corrected or deleted first, its party changed), each line gives back its
// pending quantity where the copy held it: once the copy is gone every
// counter holds what it held after the posting.
TEST_F(ReversalTest, CopyHoldsEachLinesPendingUnderItsOwnParties)
{
    using Change = std::function<void(DocumentService&, qint64 copy, qint64 otherLine)>;
    const struct {
        const char* name;
        Change change;
    } changes[] = {
        {"deleting the other party's line", [](DocumentService& svc, qint64, qint64 other) { svc.deleteLine(other); }},
        {"deleting the copy whole", [](DocumentService&, qint64, qint64) {}},
        {"correcting the other party's line",
         [](DocumentService& svc, qint64, qint64 other) { svc.overwriteLine(other, {"", "A0001", "20", "5"}); }},
        {"changing the party to a third",
         [](DocumentService& svc, qint64 copy, qint64) { ASSERT_TRUE(svc.setParty(copy, QStringLiteral("3|丙"), 0)); }},
        {"changing the party to the other line's",
         [](DocumentService& svc, qint64 copy, qint64) { ASSERT_TRUE(svc.setParty(copy, QStringLiteral("2|乙"), 0)); }},
    };
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        if (std::none_of(m.legs.begin(), m.legs.end(), [](const StockLeg& l) { return l.pendingSign && l.role >= 0; }))
            continue;
        for (const auto& c : changes) {
            SCOPED_TRACE(m.window.toStdString() + ", " + c.name);
            db::Transaction tx(fx.main());
            stock();
            DocumentService svc(fx.main(), fx.product(), m);
            const qint64 no1 = document(m, svc);
            line(m, no1, "A0001", 1);
            line(m, no1, "A0001", 2, "2", "3"); // another party's line (sending to a third)
            const auto before = pending("A0001");
            svc.vPostDocument(no1, kToday);
            const auto posted = pending("A0001");
            ASSERT_NE(posted, before);
            const qint64 copy = svc.vReverseDocument(no1, kToday).copyNo1;
            EXPECT_EQ(pending("A0001"), before);
            c.change(svc, copy, svc.lines(copy).back().rowid);
            svc.deleteDocument(copy);
            EXPECT_EQ(pending("A0001"), posted);
            tx.rollback();
        }
    }
}

// A figure left empty (Null) counts as 0 to posting. The reversal's lines
// negate it to 0 like any other and the copy's carry it as 0, never as an
// empty figure, whatever the member.
TEST_F(ReversalTest, AFigureLeftEmptyIsReversedAsNothing)
{
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.window.toStdString());
        db::Transaction tx(fx.main());
        stock();
        DocumentService svc(fx.main(), fx.product(), m);
        const qint64 no1 = document(m, svc);
        line(m, no1, "A0001", 3);
        line(m, no1, "A0001", 2);
        fx.main().exec(QStringLiteral("UPDATE %1 SET amount1 = NULL WHERE rowid = (SELECT min(rowid) FROM %1)").arg(m.lineTable));
        fx.main().exec(QStringLiteral("UPDATE %1 SET summoneny = NULL WHERE rowid = (SELECT max(rowid) FROM %1)").arg(m.lineTable));
        svc.vPostDocument(no1, kToday);
        const ReversalResult r = svc.vReverseDocument(no1, kToday);
        const auto figures = [&](qint64 head) {
            QStringList out;
            for (const auto& row : fx.main().rows(
                     QStringLiteral("SELECT amount1, summoneny FROM %1 WHERE no1 = ? ORDER BY rowid").arg(m.lineTable),
                     {QString::number(head)}))
                for (const QVariant& v : row) out << (v.isNull() ? QStringLiteral("empty") : QString::number(v.toDouble() + 0.0));
            return out.join(u' ').toStdString();
        };
        EXPECT_EQ(figures(r.reversalNo1), "0 -60 -2 0");
        EXPECT_EQ(figures(r.copyNo1), "0 60 2 0");
        tx.rollback();
    }
}

} // namespace

