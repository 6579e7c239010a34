// What the counter transfer and the distributor transfer share, as one
// table over the two: posting from the sender's stock into the receiver's,
// refused while the base no longer knows a party of the head, reversal back
// into both stocks, and the pending quantities of both parties through every
// operation.
#include "documents/counter_transfer.h"
#include "documents/distributor_transfer.h"
#include "documents/document_service.h"
#include "documents/import_kinds.h"
#include "documents/import_service.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <QFile>

using namespace documents;

namespace {

struct Transferring {
    const char* name;
    const DocumentFormMember& (*member)();
    const char *base, *key; // the parties' master table and its key
    const char *stock, *counters, *lines, *postedLines;
    QString sender, receiver, third; // parties 3, 5 and 7 as the party boxes take them
    QString senderName, receiverName, thirdName;
};
void PrintTo(const Transferring& t, std::ostream* os) { *os << t.name; }

const Transferring kTransfers[] = {
    {"counter", counterTransferKind, "zhuangui_base", "zhuangui_id", "zhuangui_kc_body", "zhuangui_amount",
     "zhuangui_diaohuo_body", "zhuangui_diaohuo_body_kc", "三号柜", "五号柜", "七号柜", "三号柜", "五号柜", "七号柜"},
    {"distributor", distributorTransferKind, "saler_base", "saler_id", "saler_kc_body", "saler_amount",
     "saler_diaohuo_body", "saler_diaohuo_body_kc", "3|丙", "5|戊", "7|庚", "丙", "戊", "庚"},
};

const QDate kToday(2026, 5, 20);

class PartyTransferTest : public testkit::TovalinTest, public ::testing::WithParamInterface<Transferring> {
protected:
    const Transferring& t = GetParam();
    DocumentService svc{fx.main(), fx.product(), t.member()};

    // Articles A and B listed at 100; parties 3, 5 and 7, each with
    // counters (nothing held, nothing pending) for both articles.
    void SetUp() override
    {
        fx.addArticle("A", "外套", "100.00", "40.00");
        fx.addArticle("B", "长裤", "100.00", "30.00");
        fx.main().exec(sql("INSERT INTO %1 (%2, name) VALUES (3, ?), (5, ?), (7, ?)"),
                       {t.senderName, t.receiverName, t.thirdName});
        for (const char* id : {"3", "5", "7"})
            for (const char* b : {"A", "B"})
                fx.main().exec(sql("INSERT INTO %4 (barcode, idname, amountkc, amount1) VALUES (?, ?, 0, 0)"), {b, id});
    }
    // The statement with %1 the parties' table, %2 its key, %3 the stock
    // rows, %4 the counters, %5 the lines, %6 the posted lines and %7 the heads.
    QString sql(const char* text) const
    {
        return QString::fromUtf8(text)
            .replace("%1", t.base)
            .replace("%2", t.key)
            .replace("%3", t.stock)
            .replace("%4", t.counters)
            .replace("%5", t.lines)
            .replace("%6", t.postedLines)
            .replace("%7", t.member().headTable);
    }
    // A party's stock row of a barcode, numbered no1, priced 100, and its counters.
    void partyStock(const char* barcode, const char* id, double qty, double money, const char* no1)
    {
        fx.main().exec(sql("INSERT INTO %3 (no1, barcode, idname, price, amount1, summoneny) VALUES (?, ?, ?, 100, ?, ?)"),
                       {no1, barcode, id, qty, money});
        fx.main().exec(sql("UPDATE %4 SET amountkc = ? WHERE barcode = ? AND idname = ?"), {qty, barcode, id});
    }
    qint64 transfer()
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, t.sender, 0);
        svc.setParty(no1, t.receiver, 1);
        return no1;
    }
    qint64 add(qint64 no1, const char* barcode, const char* price, const char* qty)
    {
        return svc.writeLine(no1, {t.sender, barcode, price, qty, {}, t.receiver});
    }
    // A party's stock row (amount1, summoneny) and counters (amountkc, pending) of a barcode.
    QVariantList books(const char* barcode, const char* id)
    {
        return fx.row(sql("SELECT k.amount1, k.summoneny, a.amountkc, a.amount1 FROM %3 k "
                       "LEFT JOIN %4 a ON a.barcode = k.barcode AND a.idname = k.idname "
                       "WHERE k.barcode = ? AND k.idname = ?"),
                   {barcode, id});
    }
    // Each party's pending quantity is what its unposted lines send less
    // what they bring, and its posted stock has moved as its stock rows.
    void expectCountersFollowTheLines(const char* step)
    {
        const auto rows = fx.main().rows(sql(
            "SELECT a.idname, a.barcode, a.amount1,"
            " (SELECT COALESCE(SUM(CASE WHEN l.idname = a.idname THEN l.amount1 ELSE 0 END), 0)"
            "       - COALESCE(SUM(CASE WHEN l.idname1 = a.idname THEN l.amount1 ELSE 0 END), 0)"
            "  FROM %5 l JOIN %7 h ON CAST(l.no1 AS INTEGER) = h.no1"
            "  WHERE h.flag IS NULL AND l.barcode = a.barcode),"
            " a.amountkc, (SELECT COALESCE(SUM(amount1), 0) FROM %3 k WHERE k.idname = a.idname AND k.barcode = a.barcode)"
            " FROM %4 a ORDER BY a.idname, a.barcode"));
        ASSERT_EQ(rows.size(), 6u) << step;
        for (const auto& r : rows) {
            const QString who = r[0].toString() + "/" + r[1].toString();
            EXPECT_DOUBLE_EQ(r[2].toDouble(), r[3].toDouble()) << step << " pending of " << who.toStdString();
            EXPECT_DOUBLE_EQ(r[4].toDouble(), r[5].toDouble()) << step << " stock of " << who.toStdString();
        }
    }
    // The same pending quantity read the other way: what each party's
    // lines send out less what they bring in, each less its posted copy.
    void expectPendingMatchesLines(const char* step)
    {
        const auto unposted = [this](const char* column, const QVariant& barcode, const QVariant& id) {
            const QString sum = QStringLiteral("SELECT total(amount1) FROM %1 WHERE barcode = ? AND %2 = ?");
            return fx.main().value(sum.arg(t.lines, column), {barcode, id}).toDouble() -
                   fx.main().value(sum.arg(t.postedLines, column), {barcode, id}).toDouble();
        };
        for (const auto& r : fx.main().rows(sql("SELECT barcode, idname, amount1 FROM %4 ORDER BY rowid")))
            EXPECT_DOUBLE_EQ(r.at(2).toDouble(), unposted("idname", r.at(0), r.at(1)) - unposted("idname1", r.at(0), r.at(1)))
                << step << ": " << r.at(0).toString().toStdString() << " at party " << r.at(1).toString().toStdString();
    }
    void expectBothFollowTheLines(const char* step)
    {
        expectCountersFollowTheLines(step);
        expectPendingMatchesLines(step);
    }
    double pending(const char* barcode, const char* id)
    {
        return fx.main().value(sql("SELECT amount1 FROM %4 WHERE barcode = ? AND idname = ?"), {barcode, id}).toDouble();
    }
};

TEST_P(PartyTransferTest, PostingMovesStockFromSenderToReceiver)
{
    // The sender holds 3 of A worth 300 and sends 5 at 50.
    partyStock("A", "3", 3, 300, "K7");
    const qint64 doc = transfer();
    add(doc, "A", "50", "5");
    ASSERT_TRUE(svc.guardPostDocument(svc.head(doc), 1).pass);
    svc.vPostDocument(doc, kToday);

    EXPECT_EQ(svc.head(doc)->flag, "是");
    // Each row keeps its price while its money moves by the line's.
    EXPECT_EQ(books("A", "3"), (QVariantList{-2.0, 50.0, -2.0, 0.0})) << "stock may go negative";
    EXPECT_EQ(books("A", "5"), (QVariantList{5.0, 250.0, 5.0, 0.0})) << "the receiver's row is made";
    EXPECT_EQ(fx.main().value(sql("SELECT no1 FROM %3 WHERE idname = '5'")).toString(), "K7")
        << "the made row carries the sender row's number";
    EXPECT_EQ(fx.main().rows(sql("SELECT * FROM %6")), fx.main().rows(sql("SELECT * FROM %5")));
    EXPECT_EQ(fx.main().value(sql("SELECT SUM(amount1) FROM %6")).toDouble(), 5);
    expectCountersFollowTheLines("posted");
    EXPECT_EQ(svc.guardPostDocument(svc.head(doc), 1).text, "该单已经记过帐！");

    // A head naming a party the base no longer knows is refused its posting
    // and new lines, and nothing is written.
    const struct {
        const char* id;
        QString refusal;
    } cases[] = {{"3", t.member().messages.postNoParty}, {"5", t.member().messages.postNoParty1}};
    for (const auto& c : cases) {
        const qint64 next = transfer();
        add(next, "A", "50", "1");
        const QVariant name = fx.main().value(sql("SELECT name FROM %1 WHERE %2 = ?"), {c.id});
        fx.main().exec(sql("UPDATE %1 SET name = '旧' || name WHERE %2 = ?"), {c.id});
        EXPECT_EQ(svc.guardPostDocument(svc.head(next), 1).text, c.refusal);
        EXPECT_THROW(svc.vPostDocument(next, kToday), db::DbError);
        EXPECT_EQ(svc.head(next)->flag, "") << c.refusal.toStdString();
        // Nor does it take a line, typed or imported: its goods would wait on no party's rows.
        const auto lines = fx.main().rows(sql("SELECT * FROM %5"));
        QString refusal = QStringLiteral("(taken)");
        try {
            add(next, "A", "50", "1");
        } catch (const DocumentChanged& e) {
            refusal = e.guard.text;
        }
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_THROW(svc.requireEditable(next), DocumentChanged);
        EXPECT_EQ(fx.main().rows(sql("SELECT * FROM %5")), lines);
        fx.main().exec(sql("UPDATE %1 SET name = ? WHERE %2 = ?"), {name, c.id});
    }
    EXPECT_EQ(books("A", "3").value(0), -2.0);
}

TEST_P(PartyTransferTest, ReversalGivesBackBothStocksByTheLinesCounters)
{
    // A: the sender holds 15 worth 1500, the receiver 2 worth 200. B: the
    // sender holds 4, the receiver no row.
    partyStock("A", "3", 15, 1500, "K7");
    partyStock("A", "5", 2, 200, "K9");
    partyStock("B", "3", 4, 400, "K8");
    fx.main().exec(sql("INSERT INTO %7 (no1) VALUES (11)"));
    fx.main().exec(sql("DELETE FROM %7"));
    const qint64 doc = transfer();
    const QString prefix = t.member().prefix;
    ASSERT_EQ(svc.head(doc)->table1, prefix + "00012");
    add(doc, "A", "100", "5");
    add(doc, "B", "100", "1");
    svc.vPostDocument(doc, kToday);
    ASSERT_EQ(books("A", "3"), (QVariantList{10.0, 1000.0, 10.0, 0.0}));
    ASSERT_EQ(books("A", "5"), (QVariantList{7.0, 700.0, 7.0, 0.0}));
    fx.main().exec(sql("UPDATE sqlite_sequence SET seq = 40 WHERE name = '%7'"));

    const ReversalResult r = svc.vReverseDocument(doc, kToday);
    EXPECT_EQ(svc.head(r.reversalNo1)->table1, prefix + "00012_1");
    EXPECT_EQ(svc.head(r.reversalNo1)->flag, "冲");
    EXPECT_EQ(svc.head(r.copyNo1)->table1, prefix + "00042");
    EXPECT_EQ(svc.head(r.copyNo1)->party, t.senderName);
    EXPECT_EQ(svc.head(r.copyNo1)->party1, t.receiverName);
    const auto lines = [this](const char* table, qint64 no1) {
        return fx.main().rows(QStringLiteral("SELECT barcode, idname, idname1, amount1, summoneny FROM %1 WHERE no1 = ? "
                                             "ORDER BY barcode")
                                  .arg(table),
                              {QString::number(no1)});
    };
    const std::vector<QVariantList> reversed{{"A", "3", "5", -5.0, -500.0}, {"B", "3", "5", -1.0, -100.0}};
    EXPECT_EQ(lines(t.lines, r.reversalNo1), reversed);
    EXPECT_EQ(lines(t.postedLines, r.reversalNo1), reversed);
    EXPECT_EQ(lines(t.lines, r.copyNo1), (std::vector<QVariantList>{{"A", "3", "5", 5.0, 500.0}, {"B", "3", "5", 1.0, 100.0}}));
    EXPECT_EQ(fx.main().value(sql("SELECT SUM(amount1) FROM %6")).toDouble(), 0);
    // The stock rows and amountkc are back; the copy holds its pending quantities as entry does.
    EXPECT_EQ(books("A", "3"), (QVariantList{15.0, 1500.0, 15.0, 5.0}));
    EXPECT_EQ(books("A", "5"), (QVariantList{2.0, 200.0, 2.0, -5.0}));
    EXPECT_EQ(fx.row(sql("SELECT amount1, summoneny, no1 FROM %3 WHERE barcode = 'B' AND idname = '5'")),
              (QVariantList{0.0, 0.0, "K8"}))
        << "the row posting made stays, empty";
    expectCountersFollowTheLines("reversed");
    EXPECT_EQ(DocumentService::guardReverse(svc.head(r.reversalNo1), 2, true).text, "冲红单不能冲红！");
    EXPECT_EQ(svc.head(svc.vReverseDocument(doc, kToday).reversalNo1)->table1, prefix + "00012_2");
}

TEST_P(PartyTransferTest, PendingFollowsTheUnpostedLinesThroughEveryOperation)
{
    for (const char* barcode : {"A", "B"})
        for (const char* id : {"3", "5", "7"}) partyStock(barcode, id, 20, 2000, "0");
    const qint64 doc = transfer();
    add(doc, "A", "100", "4");
    const qint64 b = add(doc, "B", "100", "2");
    expectBothFollowTheLines("add");
    const qint64 a = fx.main().value(sql("SELECT rowid FROM %5 WHERE barcode = 'A'")).toLongLong();
    svc.overwriteLine(a, {t.sender, "A", "100", "6", {}, t.receiver});
    expectBothFollowTheLines("change");
    ASSERT_TRUE(svc.setParty(doc, t.third, 1));
    expectBothFollowTheLines("receiver changed");
    svc.deleteLine(b);
    expectBothFollowTheLines("line deleted");

    const qint64 cancelled = svc.vNewDocument(QDate(2026, 3, 1));
    svc.setParty(cancelled, t.receiver, 0);
    svc.setParty(cancelled, t.sender, 1);
    svc.writeLine(cancelled, {t.receiver, "A", "100", "2", {}, t.sender});
    svc.deleteDocument(cancelled);
    expectBothFollowTheLines("cancelled");

    // The collector's pieces of one barcode merge into one line between the head's parties.
    const qint64 imported = transfer();
    const QString path = fx.programFolder() + "/scan.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x,A\r\nx,A\r\nx,B\r\n");
    f.close();
    const ImportKind* kind = findImportKind(t.member().import.kind);
    ASSERT_TRUE(kind);
    ASSERT_EQ(ImportService(fx.main(), fx.product()).run(*kind, path, imported).status, ImportResult::Status::Completed);
    EXPECT_EQ(fx.row(sql("SELECT idname, idtxt, idname1, idtxt1, amount1, price, discount FROM %5 "
                         "WHERE no1 = ? AND barcode = 'A'"),
                     {QString::number(imported)}),
              (QVariantList{"3", t.senderName, "5", t.receiverName, 2.0, 100.0, 1.0}));
    expectBothFollowTheLines("imported");

    svc.vPostDocument(doc, kToday);
    expectBothFollowTheLines("posted");
    const ReversalResult r = svc.vReverseDocument(doc, kToday);
    expectBothFollowTheLines("reversed");
    svc.deleteDocument(r.copyNo1);
    expectBothFollowTheLines("copy deleted");
    EXPECT_EQ(pending("A", "3"), 2.0) << "only the imported lines are still unposted";
    EXPECT_EQ(pending("A", "5"), -2.0);
    EXPECT_EQ(pending("A", "7"), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Transfers, PartyTransferTest, ::testing::ValuesIn(kTransfers),
                         [](const ::testing::TestParamInfo<Transferring>& info) { return std::string(info.param.name); });

} // namespace
