// Statements on an account set: the runs of the supplier statement over one
// small fixture (criteria, party rule, dates, state), the eight members'
// differences, the result tables each member keeps to itself, and the
// plan that reads the payments in an index's order.
#include "finance/statement_layout.h"
#include "finance/statement_service.h"

#include "platform/db/database.h"
#include "testkit/fixture.h"
#include "testkit/query_plan.h"

using namespace finance;

namespace {

using Outcome = StatementRun::Outcome;

// Holds the fixture rows and reads back what a run wrote. Tests compare the returned StatementRun
// with the member's result table, so both the answer and the stored rows are checked.
class StatementServiceTest : public testkit::TovalinTest {
protected:
    db::Database& main() { return fx.main(); }

    // Suppliers 1 华丰, 2 华丰服饰, 3 东方; heads 1 posted and settled, 2
    // posted, 3 a settled reversal, 4 entered; one payment each, the second
    // with no1 "00002".
    void supplierFixture()
    {
        main().run("INSERT INTO supplier_base (supplier_id, name, tele, address) VALUES"
                   " (1, '华丰', NULL, NULL), (2, '华丰服饰', '', ''), (3, '东方', '021-1', 'A路')");
        main().run("INSERT INTO cycg_head (no1, table1, flag, flag1) VALUES (1, 'GSJH00001', '是', '是'),"
                   " (2, 'GSJH00002', '是', NULL), (3, 'GSJH00001_1', '冲', '是'), (4, 'GSJH00004', NULL, NULL)");
        // Due and paid differ for each payment, so the totals show which ones were counted: the
        // settled heads 1 and 3 give 100 + 300 due and 40 + 60 paid. The no1 00002 must still find
        // head 2, so the two are matched as numbers and not as text.
        main().run("INSERT INTO company_in_cwtable (no1, Name, \"table\", moneny, y_moneny, date, type) VALUES"
                   " ('1', '1', 'GSJH00001', 100, 40, '2004-03-01', '现金'),"
                   " ('00002', '3', 'GSJH00002', 200, 50, '2004-03-02', '支票'),"
                   " ('3', '2', 'GSJH00001_1', 300, 60, '2004-03-03', '现金'),"
                   " ('4', '1', 'GSJH00004', 400, 70, '2004-03-05', '现金')");
    }
    // Reads in rowid order, the order in which the run inserted the rows, so comparing this list
    // also checks the statement's sorting. The table name goes in through arg because SQL cannot
    // bind an identifier.
    QStringList listed(const StatementMember& m)
    {
        QStringList out;
        for (const auto& r : main().rows(QStringLiteral("SELECT \"Table\" FROM %1 ORDER BY rowid").arg(m.resultTable())))
            out << r.at(0).toString();
        return out;
    }
};

} // namespace

TEST_F(StatementServiceTest, SupplierStatementCases)
{
    supplierFixture();
    StatementService s(main(), companyYskCwquery());
    const PartyDetails east{"东方", "021-1", "A路"};
    // Supplier 1 has NULL for both contact fields, and they must come back as empty text.
    const PartyDetails huafeng{"华丰", "", ""};
    // The cases share one service and one result table. 华丰 equals supplier 1's name, so supplier
    // 2, whose name merely contains it, is left out. 华 equals no name and takes both, and with two
    // parties no details are returned. 华*饰 matches only supplier 2, so its details are. A typed %
    // is an ordinary character and finds nothing.
    const struct {
        const char* name;
        // Filled in the order number, party, from date, to date, state. Both dates are inclusive.
        // A blank or unknown state such as 全 puts no condition on the head, so the entered payment
        // 4 is listed too; 全部 still asks for a posted or reversed head.
        StatementCriteria c;
        Outcome outcome;
        QStringList numbers;
        Cents due, paid;
        std::optional<PartyDetails> party;
    } cases[] = {
        {"all posted", {"", "", "", "", "全部"}, Outcome::Listed, {"GSJH00001", "GSJH00001_1", "GSJH00002"}, 60000, 15000, {}},
        {"settled", {"", "", "", "", "已记帐"}, Outcome::Listed, {"GSJH00001", "GSJH00001_1"}, 40000, 10000, {}},
        {"unsettled", {"", "", "", "", "未记帐"}, Outcome::Listed, {"GSJH00002"}, 20000, 5000, {}},
        {"no state", {"", "", "", "", ""}, Outcome::Listed,
         {"GSJH00001", "GSJH00001_1", "GSJH00002", "GSJH00004"}, 100000, 22000, {}},
        {"other state text", {"", "", "", "", "全"}, Outcome::Listed,
         {"GSJH00001", "GSJH00001_1", "GSJH00002", "GSJH00004"}, 100000, 22000, {}},
        {"one party", {"", " 东方 ", "", "", "全部"}, Outcome::Listed, {"GSJH00002"}, 20000, 5000, east},
        {"a name equal to one party's", {"", "华丰", "", "", "全部"}, Outcome::Listed, {"GSJH00001"}, 10000, 4000, huafeng},
        {"a part of several names", {"", "华", "", "", "全部"}, Outcome::Listed, {"GSJH00001", "GSJH00001_1"}, 40000, 10000, {}},
        {"typed wildcards", {"", "华*饰", "", "", "全部"}, Outcome::Listed, {"GSJH00001_1"}, 30000, 6000,
         PartyDetails{"华丰服饰", "", ""}},
        {"no such party", {"", "无此人", "", "", "全部"}, Outcome::NothingFound, {}, 0, 0, {}},
        {"a quote", {"", "O'Neil", "", "", "全部"}, Outcome::NothingFound, {}, 0, 0, {}},
        {"a percent sign", {"", "%", "", "", "全部"}, Outcome::NothingFound, {}, 0, 0, {}},
        {"number", {"GSJH00002", "", "", "", "全部"}, Outcome::Listed, {"GSJH00002"}, 20000, 5000, {}},
        {"from only", {"", "", "2004-03-02", "", "全部"}, Outcome::Listed, {"GSJH00001_1", "GSJH00002"}, 50000, 11000, {}},
        {"to only", {"", "", "", "2004-03-01", "全部"}, Outcome::Listed, {"GSJH00001"}, 10000, 4000, {}},
        {"one day", {"", "", "2004-03-03", "2004-03-03", "全部"}, Outcome::Listed, {"GSJH00001_1"}, 30000, 6000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StatementRun r = s.run(c.c);
        EXPECT_EQ(r.outcome, c.outcome);
        // A run that finds nothing must also empty the table: the case before the unknown party
        // left a row there.
        EXPECT_EQ(listed(companyYskCwquery()), c.numbers);
        EXPECT_EQ(r.rows, c.numbers.size());
        EXPECT_EQ(r.totals.due, c.due);
        EXPECT_EQ(r.totals.paid, c.paid);
        EXPECT_EQ(r.party, c.party);
    }
}

TEST_F(StatementServiceTest, AReversedRangeChangesNothing)
{
    supplierFixture();
    for (const StatementMember* m : {&companyYskCwquery(), &companyYskSalerCompany(), &zhuanguiYskSalerCompany()}) {
        StatementService s(main(), *m);
        // The blank state fills the supplier table with all four payments, which the refused run
        // below has to leave in place.
        s.run({"", "", "", "", ""});
        const QStringList before = listed(*m);
        const StatementRun r = s.run({"", "", "2004-03-05", "2004-03-01", "全部"});
        EXPECT_EQ(r.outcome, Outcome::ReversedRange);
        EXPECT_EQ(listed(*m), before);
    }
    // The refusal text is a field of its own and not built from the member's date wording: here
    // the wording says 收款日期 and the refusal 付款日期.
    EXPECT_EQ(companyYskSalerCompany().reversedRange, "付款日期前者大于后者，请重新选择日期范围！");
    EXPECT_EQ(companyYskSalerCompany().wording->date, "收款日期");
    EXPECT_EQ(zhuanguiYskSalerCompany().reversedRange, "收款日期前者大于后者，请重新选择日期范围！");
}

TEST_F(StatementServiceTest, EveryPaymentCountsAndAnEmptyAmountAddsNothing)
{
    main().run("INSERT INTO cycg_head (no1, table1, flag) VALUES (1, 'GSJH00001', '是')");
    for (int i = 0; i < 2; ++i)
        main().run("INSERT INTO company_in_cwtable (no1, Name, \"table\", moneny, y_moneny, date, type)"
                   " VALUES ('1', '1', 'GSJH00001', 100, 30, '2004-03-01', '现金')");
    // An empty text and a NULL as amounts: the row is still counted, giving 3, while the totals
    // stay at 2 × 100 and 2 × 30. The two identical payments above must not be merged into one.
    main().run("INSERT INTO company_in_cwtable (no1, \"table\", moneny, y_moneny) VALUES ('1', 'GSJH00001', '', NULL)");
    const StatementRun r = StatementService(main(), companyYskCwquery()).run({"", "", "", "", "全部"});
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(r.totals.due, 20000);
    EXPECT_EQ(r.totals.paid, 6000);
}

TEST_F(StatementServiceTest, EachMemberReadsItsOwnTablesAndSettledColumn)
{
    // A delivery the company has settled and the counter has not.
    main().run("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (1, '一号柜')");
    // One head serves both members: flag1 is settled and flag2 is not. The company's member reads
    // flag1 and lists the payment under 已记帐; the counter's member reads flag2 and lists it under
    // 未记帐.
    main().run("INSERT INTO zhuangui_head (no1, table1, flag, id, flag1, flag2) VALUES (1, 'ZGJH00001', '是', '1', '是', NULL)");
    for (const char* t : {"company_ysk_zhuangui", "zhuangui_yfk_company"})
        main().run(QStringLiteral("INSERT INTO %1 (no1, Name, \"table\", moneny, y_moneny) VALUES ('1', '1', 'ZGJH00001', 80, 80)")
                       .arg(QLatin1String(t)));
    const struct {
        const StatementMember* m;
        const char* state;
        int rows;
    } cases[] = {
        {&companyYskZhuanguiCompany(), "已记帐", 1}, {&companyYskZhuanguiCompany(), "未记帐", 0},
        {&zhuanguiYfkCompanyCompany(), "已记帐", 0}, {&zhuanguiYfkCompanyCompany(), "未记帐", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatementService(main(), *c.m).run({"", "", "", "", c.state}).rows, c.rows) << c.m->window.toStdString() << c.state;

    // The last run stays in its own table; no other member touches it.
    EXPECT_EQ(listed(zhuanguiYfkCompanyCompany()), QStringList{"ZGJH00001"});
    StatementService other(main(), companyYskZhuanguiCompany());
    // This member's own run finds nothing, and neither that nor the clearing may empty the
    // counter's table.
    other.clearResult();
    other.run({"", "", "", "", "未记帐"});
    EXPECT_EQ(listed(zhuanguiYfkCompanyCompany()), QStringList{"ZGJH00001"});
}

TEST_F(StatementServiceTest, MembersAndTheirLists)
{
    const struct {
        const StatementMember* m;
        const char *caption, *title, *result, *settled, *party, *date;
    } cases[] = {
        {&companyYskCwquery(), "公司进货应付款明细查询统计", "公司进货应付款查询统计", "company_in_cwtable_sort", "flag1", "供应商", "付款日期"},
        {&companyYskZhuanguiCompany(), "公司应收专柜款明细查询统计", "公司应收专柜款查询统计", "company_ysk_zhuangui_sort", "flag1", "专柜名", "收款日期"},
        {&companyYskWorkCompany(), "公司应收员购款明细查询统计", "公司应收员购款查询统计", "company_ysk_work_sort", "flag1", "", "收款日期"},
        {&companyYskSalerCompany(), "公司应收经销商款明细查询统计", "公司应收经销商款查询统计", "company_ysk_saler_sort", "flag1", "经销商", "收款日期"},
        {&zhuanguiYfkCompanyCompany(), "专柜进货应付款明细查询统计", "专柜进货应付款查询统计", "zhuangui_yfk_company_sort", "flag2", "专柜名", "付款日期"},
        {&zhuanguiYskSalerCompany(), "专柜销售应收款明细查询统计", "专柜销售应收款查询统计", "zhuangui_ysk_saler_sort", "flag1", "专柜名", "收款日期"},
        {&salerYfkCompanyCompany(), "经销商进货应付款明细查询统计", "经销商进货应付款查询统计", "saler_yfk_company_sort", "flag2", "经销商", "付款日期"},
        {&salerYskSalerCompany(), "经销商销售应收款明细查询统计", "经销商销售应收款查询统计", "saler_ysk_sale_sort", "flag1", "经销商", "收款日期"},
    };
    ASSERT_EQ(statementMembers().size(), 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m->window.toStdString());
        EXPECT_EQ(c.m->caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(c.m->title, QString::fromUtf8(c.title));
        EXPECT_EQ(c.m->resultTable(), c.result);
        EXPECT_EQ(main().columns(c.m->resultTable()),
                  (QStringList{"Name", "Moneny", "Y_Moneny", "Table", "Date", "Type"}));
        EXPECT_EQ(c.m->settlement->settledColumn, c.settled);
        EXPECT_EQ(c.m->partyLabel, QString::fromUtf8(c.party));
        EXPECT_EQ(c.m->hasParty(), *c.party != '\0');
        EXPECT_EQ(c.m->wording->date, QString::fromUtf8(c.date));
        // The supplier statement alone lists its choices in table order and empties the state on
        // clearing; the other seven must have both switched off.
        const bool worked = c.m == &companyYskCwquery();
        EXPECT_EQ(c.m->listsInTableOrder, worked);
        EXPECT_EQ(c.m->clearingEmptiesState, worked);
    }

    // The lists: trimmed, each once, in table order for the supplier
    // statement and in text order elsewhere.
    main().run("INSERT INTO supplier_base (supplier_id, name) VALUES (1, '乙'), (2, ' 甲 '), (3, '乙')");
    main().run("INSERT INTO company_in_cwtable (\"table\") VALUES ('GSJH00002'), ('GSJH00001'), (NULL), ('GSJH00002')");
    main().run("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (1, '甲'), (2, '乙')");
    main().run("INSERT INTO zhuangui_yfk_company (\"table\") VALUES ('ZGJH00002'), ('ZGJH00001')");
    StatementService cw(main(), companyYskCwquery());
    EXPECT_EQ(cw.partyChoices(), (QStringList{"乙", "甲"}));
    EXPECT_EQ(cw.numberChoices(), (QStringList{"GSJH00002", "GSJH00001"}));
    StatementService zg(main(), zhuanguiYfkCompanyCompany());
    // Text order goes by character code, so 乙 (U+4E59) comes before 甲 (U+7532) although the table
    // holds them the other way round.
    EXPECT_EQ(zg.partyChoices(), (QStringList{"乙", "甲"}));
    EXPECT_EQ(zg.numberChoices(), (QStringList{"ZGJH00001", "ZGJH00002"}));
    // The one blank entry stands after b, where the single space was, and not between a and b,
    // where the empty text was. In the next call the empty text adds no entry.
    EXPECT_EQ(distinctChoices({"a", "", "b", " ", QVariant()}), (QStringList{"a", "b", ""}));
    EXPECT_EQ(distinctChoices({"", "a"}), QStringList{"a"});
}

TEST_F(StatementServiceTest, ARowShowsItsPartyByNumber)
{
    supplierFixture();
    StatementService s(main(), companyYskCwquery());
    // A row's Name is a party number held as text: spaces round it are ignored, and an unknown
    // number, a non-number, an empty text or NULL gives no party.
    const struct {
        QVariant name;
        std::optional<PartyDetails> party;
    } cases[] = {
        {"3", PartyDetails{"东方", "021-1", "A路"}}, {" 3 ", PartyDetails{"东方", "021-1", "A路"}},
        {"9", std::nullopt}, {"", std::nullopt}, {"x", std::nullopt}, {QVariant(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(s.partyOf(c.name), c.party) << c.name.toString().toStdString();
    EXPECT_EQ(StatementService(main(), companyYskWorkCompany()).partyOf("3"), std::nullopt);
    // The user's * and ? become LIKE's % and _. A typed %, _ or backslash gets a backslash before
    // it so that it matches itself, which needs a LIKE with backslash as its ESCAPE character. The
    // outer % pair lets the text match anywhere in a name.
    EXPECT_EQ(partyPattern("a*b?c%_\\"), "%a%b_c\\%\\_\\\\%");
}

TEST(StatementLayout, PlacesForASizeAndMinimised)
{
    SettlementGeometry g = statementDesign();
    layoutStatement(g, 11625, 7395);
    // Frame1 is the window less 200 each way: 11625 - 200 = 11425 and 7395 - 200 = 7195. Toolbar2
    // and Frame5 are placed up from the bottom, 7395 - 790 = 6605 and 7395 - 2030 = 5365, and
    // labhead is centred: (11625 - 2000) / 2 = 4812.5.
    EXPECT_EQ(g["Frame1"], (TwipRect{100, 5, 11425, 7195}));
    EXPECT_EQ(g["Frame4"].top, -95);
    EXPECT_EQ(g["Frame4"].width, 11425);
    EXPECT_EQ(g["frmQuery"].height, 5595);
    EXPECT_EQ(g["Toolbar2"].top, 6605);
    EXPECT_EQ(g["Toolbar2"].width, 11375);
    EXPECT_EQ(g["DBGrid1"].width, 8225);
    EXPECT_EQ(g["DBGrid1"].height, 3395);
    EXPECT_EQ(g["Frame5"].top, 5365);
    EXPECT_EQ(g["labhead"].top, 155);
    EXPECT_EQ(g["labhead"].left, 4812.5);

    const SettlementGeometry before = g;
    // The same geometry is laid out again at size 0. Frame1, DBGrid1 and the height of frmQuery
    // keep their last values, while positions are still worked out from the window: Toolbar2 goes
    // to 0 - 790 and labhead to (0 - 2000) / 2 = -1000.
    layoutStatement(g, 0, 0);
    EXPECT_EQ(g["Frame1"], before["Frame1"]);
    EXPECT_EQ(g["DBGrid1"], before["DBGrid1"]);
    EXPECT_EQ(g["frmQuery"].height, 5595);
    EXPECT_EQ(g["Toolbar2"].top, -790);
    EXPECT_EQ(g["Frame5"].top, -2030);
    EXPECT_EQ(g["labhead"].left, -1000);
}

// A statement over every payment must not sort them: each member's payments
// come in the order of their binary number index, their heads by key, under
// every criterion that reads many payments.
TEST_F(StatementServiceTest, EveryMemberReadsPaymentsInTheOrderAnIndexGives)
{
    const StatementCriteria criteria[] = {
        {"", "", "", "", "全部"},
        {"", "", "2026-06-01", "2026-06-02", "全部"},
        {"", "", "", "", "已记帐"},
        {"", "", "2026-06-01", "", "未记帐"},
        {"", "华丰", "", "", "全部"},
    };
    for (const StatementMember* m : statementMembers()) {
        StatementService service(main(), *m);
        for (const auto& c : criteria) {
            // The plan is taken from the SQL and arguments that fill builds, so a change to either
            // is checked here for each member.
            const StatementFill f = service.fill(c);
            const QStringList plan = testkit::queryPlan(main(), f.sql, f.args);
            const QString text = m->window + QStringLiteral(" ") + c.state + c.party + c.from + QStringLiteral(": ") +
                                 plan.join(QStringLiteral(" | "));
            // Each payment table needs an index named after it with _statement added; renaming the
            // index fails this check.
            EXPECT_TRUE(text.contains(m->settlement->paymentTable + QStringLiteral("_statement"))) << qPrintable(text);
            EXPECT_TRUE(text.contains(QStringLiteral("INTEGER PRIMARY KEY"))) << qPrintable(text);
            // In SQLite's plan wording, TEMP B-TREE reports a sort and AUTOMATIC an index built
            // just for the one query; either would be extra work repeated on each run.
            EXPECT_FALSE(text.contains(QStringLiteral("TEMP B-TREE"))) << qPrintable(text);
            EXPECT_FALSE(text.contains(QStringLiteral("AUTOMATIC"))) << qPrintable(text);
        }
    }
}
