// Kinds with no party, with two parties and with the list price beside the
// charged one, run through the one document service: lines, posting and
// reversal book under each leg's party, and reversal gives back exactly
// the stock and counters the entered lines stood on.
#include "documents/document_service.h"
#include "documents/layouts.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

using namespace documents;

namespace {

const QDate kToday(2026, 5, 20);
// The books the fixture starts from: company stock and counter, then each counter's.
const QString kStart = QStringLiteral("10 10/0 | 12/5/50 13/5/50 | 12/5/0 13/5/0");
const QString kFirst = QStringLiteral("12|一号柜"), kSecond = QStringLiteral("13|二号柜");

Party counter(const char* headColumn, const char* lineColumn, bool headHoldsName, const char* lineName)
{
    return {"zhuangui_base", "zhuangui_id", "name", headColumn, lineColumn, "专柜", headHoldsName, lineName};
}

DocumentFormMember baseKind(const QString& name, const QStringList& lineColumns)
{
    DocumentFormMember k;
    k.headTable = name + "_head";
    k.lineTable = name + "_body";
    k.reversalScratch = name + "_scratch";
    k.lineColumns = lineColumns;
    k.prefix = "T";
    k.dateColumn = "sdate";
    k.mergeKey = {"barcode"};
    return k;
}

// An employee purchase's shape: company goods out, no party.
DocumentFormMember noPartyKind()
{
    DocumentFormMember k = baseKind("np", layout::kDeliveryLine);
    k.legs = {{Book::Company, -1, -1, Valuation::UnitCostKept, +1}};
    return k;
}

// A transfer's shape: from the role-0 counter to the role-1 counter; the head holds names.
DocumentFormMember transferKind()
{
    DocumentFormMember k = baseKind("tr", layout::kDeliveryLine + QStringList{"idtxt", "idname1", "idtxt1"});
    k.party = counter("out_name", "idname", true, "idtxt");
    k.party1 = counter("in_name", "idname1", true, "idtxt1");
    k.partiesDiffer = true;
    k.mergeKey = {"barcode", "idname", "idname1"};
    k.messages.lineNoParty = "请选择调出专柜！";
    k.messages.lineNoParty1 = "请选择调入专柜！";
    k.messages.samePartyTwice = "调出和调入专柜不能相同！";
    k.legs = {{Book::Counter, 0, -1, Valuation::UnitCostKept, +1}, {Book::Counter, 1, +1, Valuation::UnitCostKept}};
    return k;
}

// A counter sale's shape: list price beside the charged one, goods out of the counter.
DocumentFormMember salesKind()
{
    DocumentFormMember k = baseKind("sa", layout::kCounterStock);
    k.party = counter("pid", "idname", false, "");
    k.mergeKey = {"barcode", "idname"};
    k.price = PriceModel::ListAndCharged;
    k.messages.lineNoParty = "请选择专柜！";
    k.legs = {{Book::Counter, 0, -1, Valuation::UnitCostKept, +1}};
    return k;
}

class PartyRolesTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.addArticle("A1", "外套", "20.00", "8.00");
        fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (12, '一号柜'), (13, '二号柜')");
        fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', 'A1', 8, 10, 80)");
        fx.main().exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES ('A1', 10, 0)");
        for (const char* id : {"12", "13"}) {
            fx.main().exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                           "VALUES ('0', 'A1', ?, 10, 5, 50)",
                           {id});
            fx.main().exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES ('A1', ?, 5, 0)", {id});
        }
        for (const auto& k : {noPartyKind(), transferKind(), salesKind()}) {
            fx.main().exec(QStringLiteral("CREATE TABLE %1 (no1 INTEGER PRIMARY KEY AUTOINCREMENT, table1, sdate, "
                                          "out_name, in_name, pid, name, flag, w_moneny REAL, f_moneny REAL, memo)")
                               .arg(k.headTable));
            for (const QString& t : {k.lineTable, k.reversalScratch})
                fx.main().exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(t, k.lineColumns.join(u',')));
        }
    }
    QString dump(const QString& sql)
    {
        QStringList out;
        for (const auto& row : fx.main().rows(sql)) {
            QStringList cells;
            for (const auto& v : row) cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            out << cells.join(u'/');
        }
        return out.join(u' ');
    }
    // The company's and each counter's stock quantity and pending quantity.
    QString books()
    {
        return dump("SELECT amount1 FROM company_kc_body") + " " + dump("SELECT amountkc, amount1 FROM company_amount") +
               " | " + dump("SELECT idname, amount1, summoneny FROM zhuangui_kc_body ORDER BY rowid") + " | " +
               dump("SELECT idname, amountkc, amount1 FROM zhuangui_amount ORDER BY rowid");
    }
};

TEST_F(PartyRolesTest, EachShapeBooksUnderItsPartiesAndReversesExactly)
{
    struct Case {
        const char* name;
        DocumentFormMember kind;
        QString party, party1;
        const char* head;    // the head's parties as stored
        const char* line;    // the merged line
        const char* entered; // books with the lines entered
        const char* posted;  // books after posting
    } cases[] = {
        {"no party", noPartyKind(), "", "", "-/-/-", "3/51/17",
         "10 10/3 | 12/5/50 13/5/50 | 12/5/0 13/5/0", "7 7/0 | 12/5/50 13/5/50 | 12/5/0 13/5/0"},
        {"two-party move", transferKind(), kFirst, kSecond, "一号柜/二号柜/-", "3/51/17/12/一号柜/13/二号柜",
         "10 10/0 | 12/5/50 13/5/50 | 12/5/3 13/5/0", "10 10/0 | 12/2/20 13/8/80 | 12/2/0 13/8/0"},
        {"sales with a pending leg", salesKind(), kFirst, "", "-/-/12", "3/51/20/17/0.85/12",
         "10 10/0 | 12/5/50 13/5/50 | 12/5/3 13/5/0", "10 10/0 | 12/2/20 13/5/50 | 12/2/0 13/5/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentFormMember& k = c.kind;
        DocumentService svc(fx.main(), fx.product(), k);
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, c.party, 0);
        svc.setParty(no1, c.party1, 1);
        EXPECT_EQ(dump(QStringLiteral("SELECT out_name, in_name, pid FROM %1").arg(k.headTable)), c.head);
        // A repeated barcode merges: money at each piece's charged price.
        for (const auto& [price, qty] : {std::pair{"18", "2"}, std::pair{"15", "1"}}) {
            const LineEntry e{c.party, "A1", price, qty, {}, c.party1};
            ASSERT_TRUE(svc.checkEntry(e, no1).pass);
            svc.writeLine(no1, e);
        }
        QString lineSql = QStringLiteral("SELECT amount1, summoneny, price");
        if (k.price == PriceModel::ListAndCharged) lineSql += ", x_price, discount";
        if (k.party.present()) lineSql += ", idname";
        if (k.party1.present()) lineSql += ", idtxt, idname1, idtxt1";
        EXPECT_EQ(dump(lineSql + " FROM " + k.lineTable), c.line);
        EXPECT_EQ(books(), c.entered);

        svc.vPostDocument(no1, kToday);
        EXPECT_EQ(books(), c.posted);
        svc.vReverseDocument(no1, kToday);
        // The re-issued copy holds its pending quantities again, as the entered lines did.
        EXPECT_EQ(books(), c.entered);
        svc.deleteDocument(svc.heads().back().no1);
        EXPECT_EQ(books(), kStart) << "the copy deleted";
    }
}

TEST_F(PartyRolesTest, TwoPartyEntryRefusesAMissingOrRepeatedParty)
{
    const DocumentFormMember k = transferKind();
    DocumentService svc(fx.main(), fx.product(), k);
    const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
    svc.setParty(no1, kFirst, 0);
    struct Case {
        QString party, party1;
        QString refusal;
    } cases[] = {
        {"", kSecond, k.messages.lineNoParty},
        {kFirst, "", k.messages.lineNoParty1},
        {kFirst, " 12|一号柜 ", k.messages.samePartyTwice},
        {kFirst, kSecond, ""},
    };
    for (const Case& c : cases) {
        const Guard g = svc.checkEntry({c.party, "A1", "18", "2", {}, c.party1}, no1);
        EXPECT_EQ(g.pass, c.refusal.isEmpty()) << c.party1.toStdString();
        EXPECT_EQ(g.text, c.refusal);
    }
    EXPECT_EQ(fx.main().value("SELECT count(*) FROM tr_body").toInt(), 0);
    EXPECT_EQ(books(), kStart);
}

} // namespace
