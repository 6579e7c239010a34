// The settlement service on an account set, for every company-side window:
// document lists per option, the group of a document and its reversals,
// totals in cents, saving, changing, deleting and settling, and the query.
#include "finance/settlement_service.h"

#include "platform/db/database.h"
#include "testkit/fixture.h"

using namespace finance;

namespace {

class SettlementServiceTest : public testkit::TovalinTest {
protected:
    db::Database& main() { return fx.main(); }

    // A head of the member's kind with its lines; flag "" stays Null.
    qint64 head(const SettlementMember& m, const QString& table1, const QString& flag, std::initializer_list<double> lines,
                const QString& party = QStringLiteral("1"))
    {
        const auto& k = *m.kind;
        QString cols = QStringLiteral("table1, flag, ") + k.dateColumn;
        QVariantList args{table1, flag.isEmpty() ? QVariant() : QVariant(flag), QStringLiteral("2026-05-01")};
        if (m.hasParty()) {
            cols += QStringLiteral(", ") + k.party.headColumn;
            args << party;
        }
        const qint64 no1 =
            main().run(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?%3)").arg(k.headTable, cols, m.hasParty() ? QStringLiteral(", ?") : QString()), args)
                .lastInsertId.toLongLong();
        for (double amount : lines)
            main().run(QStringLiteral("INSERT INTO %1 (no1, summoneny) VALUES (?, ?)").arg(k.lineTable), {QString::number(no1), amount});
        return no1;
    }
    void party(const SettlementMember& m, int id, const QString& name)
    {
        const auto& p = m.kind->party;
        main().run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(p.table, p.key, p.name), {id, name});
    }
    void pay(const SettlementMember& m, qint64 no1, const QString& table, double amount)
    {
        main().run(QStringLiteral("INSERT INTO %1 (no1, \"table\", y_moneny) VALUES (?, ?, ?)").arg(m.paymentTable),
                   {QString::number(no1), table, amount});
    }
    QStringList numbers(const Source& s)
    {
        QStringList out;
        for (const auto& r : main().rows(QStringLiteral("SELECT table1 FROM %1 ORDER BY %2").arg(s.from, s.orderBy), s.args))
            out << r.at(0).toString();
        return out;
    }
    QStringList marks(const SettlementMember& m)
    {
        QStringList out;
        for (const auto& r : main().rows(QStringLiteral("SELECT table1, flag1, mark FROM %1 ORDER BY table1").arg(m.kind->headTable)))
            out << QStringLiteral("%1:%2:%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }
    int paymentRows(const SettlementMember& m)
    {
        return main().value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m.paymentTable)).toInt();
    }
};

QString prefixOf(const SettlementMember& m) { return m.kind->prefix; }

} // namespace

TEST_F(SettlementServiceTest, MembersDeclareTheirTablesCaptionsAndMessages)
{
    const struct {
        const SettlementMember* m;
        const char* head;
        const char* payments;
        const char* partyTable;
        const char* headParty;
        const char* date;
        const char* caption;
        const char* failure;
    } cases[] = {
        {&companyInCwnew(), "cycg_head", "company_in_cwtable", "supplier_base", "saler_id", "date", "公司进货应付款",
         "录入内容错误,请检查录入是否正确"},
        {&companyYskCustomer(), "work_head", "company_ysk_work", "", "", "buydate", "公司应收员购款",
         "录入内容错误,请检查内容是否正确"},
        {&companyYskSaler(), "saler_head", "company_ysk_saler", "saler_base", "id", "buydate", "公司应收经销商款",
         "录入内容错误,请检查内容是否正确"},
        {&companyYskZhuangui(), "zhuangui_head", "company_ysk_zhuangui", "zhuangui_base", "id", "buydate",
         "公司应收专柜款", "录入内容错误,请检查录入是否正确"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m->window.toStdString());
        EXPECT_EQ(c.m->kind->headTable, c.head);
        EXPECT_EQ(c.m->paymentTable, c.payments);
        EXPECT_EQ(c.m->kind->party.table, c.partyTable);
        EXPECT_EQ(c.m->kind->party.headColumn, QString::fromUtf8(c.headParty));
        EXPECT_EQ(c.m->kind->dateColumn, c.date);
        EXPECT_EQ(c.m->captions.window, QString::fromUtf8(c.caption));
        EXPECT_EQ(c.m->saveFailure, QString::fromUtf8(c.failure));
        EXPECT_TRUE(main().tableExists(c.m->paymentTable));
    }
}

TEST_F(SettlementServiceTest, ListsGroupsTotalsAndPartyPerMember)
{
    for (const SettlementMember* m : settlementMembers()) {
        SCOPED_TRACE(m->window.toStdString());
        const QString p = prefixOf(*m);
        if (m->hasParty()) party(*m, 7, QStringLiteral("华南"));
        const qint64 a = head(*m, p + "00012", "是", {500, 400}, "7");
        const qint64 r = head(*m, p + "00012_1", "冲", {-400});
        head(*m, p + "00013", "是", {30});
        head(*m, p + "000120", "是", {1}); // a longer base number is another document
        head(*m, p + "00014", "", {99});   // entered, not posted
        main().run(QStringLiteral("UPDATE %1 SET flag1 = ' 是 ' WHERE table1 = ?").arg(m->kind->headTable), {p + "00013"});
        pay(*m, a, p + "00012", 100);
        pay(*m, r, p + "00012_1", 0.1);
        pay(*m, r, p + "00012_1", 0.2);

        SettlementService s(main(), *m);
        EXPECT_EQ(numbers(s.documentList(ListOption::All)),
                  (QStringList{p + "00012", p + "000120", p + "00012_1", p + "00013"}));
        EXPECT_EQ(numbers(s.documentList(ListOption::Unsettled)), (QStringList{p + "00012", p + "000120", p + "00012_1"}));
        main().run(QStringLiteral("UPDATE %1 SET flag1 = '是' WHERE table1 = ?").arg(m->kind->headTable), {p + "00013"});
        EXPECT_EQ(numbers(s.documentList(ListOption::Settled)), QStringList{p + "00013"});

        for (const QString& chosen : {p + "00012", p + "00012_1"}) {
            const GroupTotals t = s.totals(chosen);
            EXPECT_EQ(t.no1s, (QStringList{QString::number(a), QString::number(r)}));
            EXPECT_EQ(t.due, 50000);
            EXPECT_EQ(t.paid, 10030);
            EXPECT_EQ(picture(t.open(), Picture::Plain), "399.70");
        }
        EXPECT_EQ(s.partyName("7"), m->hasParty() ? QStringLiteral("华南") : QString());
        EXPECT_EQ(s.partyName(""), QString());
    }
}

TEST_F(SettlementServiceTest, OnePaymentAgainstTheLastReversalSettlesTheWholeGroup)
{
    const auto& m = companyInCwnew();
    head(m, "GSJH00012", "是", {500, 400});
    head(m, "GSJH00012_1", "冲", {-400});
    const qint64 r2 = head(m, "GSJH00012_2", "冲", {-100.10});
    head(m, "GSJH00013", "是", {10});
    SettlementService s(main(), m);
    GroupTotals t = s.totals("GSJH00012_2");
    EXPECT_EQ(picture(t.open(), Picture::Plain), "399.90");
    s.addPayment({QString::number(r2), "1", "GSJH00012_2", picture(t.open(), Picture::Plain), {"现金", "2026-05-02", "", "399.90"}});
    t = s.totals("GSJH00012");
    EXPECT_TRUE(t.equal());
    EXPECT_EQ(s.settle("GSJH00012", t), "T");
    EXPECT_EQ(marks(m), (QStringList{"GSJH00012:是:T", "GSJH00012_1:是:T", "GSJH00012_2:是:T", "GSJH00013::"}));
}

TEST_F(SettlementServiceTest, PaidEqualsDueWhenTheCentsAreEqual)
{
    const struct {
        std::initializer_list<double> lines;
        std::initializer_list<double> paid;
        const char* mark;
    } cases[] = {
        {{0.3}, {0.1, 0.2}, "T"},
        {{100.1, 200.2}, {300.3}, "T"},
        {{100.004}, {100}, "T"},
        {{900}, {400}, "F"},
        {{}, {}, "T"},
    };
    const auto& m = companyYskCustomer();
    int n = 0;
    for (const auto& c : cases) {
        const QString number = QStringLiteral("GSXS%1").arg(++n, 5, 10, QLatin1Char('0'));
        const qint64 no1 = head(m, number, "是", c.lines);
        for (double p : c.paid) pay(m, no1, number, p);
        SettlementService s(main(), m);
        EXPECT_EQ(s.settle(number, s.totals(number)), c.mark) << number.toStdString();
    }
}

TEST_F(SettlementServiceTest, SaveChecksInTheirOrder)
{
    const struct {
        const char* due;
        const char* paid;
        AmountCheck check;
    } amounts[] = {
        {"500.00", "0", AmountCheck::Zero},   {"500.00", "-0", AmountCheck::Zero},  {"500.00", "", AmountCheck::Zero},
        {"500.00", "abc", AmountCheck::Zero}, {"500.00", "0.00", AmountCheck::Zero}, {"500.00", "500", AmountCheck::Ok},
        {"500.00", "500.01", AmountCheck::OverDue}, {"500.00", "-50", AmountCheck::Ok}, {"", "1", AmountCheck::OverDue},
    };
    for (const auto& c : amounts) EXPECT_EQ(SettlementService::checkAmounts(c.due, c.paid), c.check) << c.paid;
    EXPECT_FALSE(SettlementService::addComplete({"1", "", "GSJH00001", "5", {"", "2026-05-01", "", "5"}}));
    EXPECT_FALSE(SettlementService::addComplete({"1", "", " ", "5", {"现金", "2026-05-01", "", "5"}}));
    EXPECT_TRUE(SettlementService::addComplete({"1", "", "GSJH00001", "5", {"现金", "2026-05-01", "", "5"}}));
    EXPECT_TRUE(SettlementService::changeComplete({" ", "2026-05-01", "", "5"}));
    EXPECT_FALSE(SettlementService::changeComplete({"现金", "", "", "5"}));
}

TEST_F(SettlementServiceTest, PaymentsAreStoredInCentsAndChangedByRow)
{
    for (const SettlementMember* m : settlementMembers()) {
        SCOPED_TRACE(m->window.toStdString());
        const QString number = prefixOf(*m) + "00001";
        const qint64 no1 = head(*m, number, "是", {900});
        SettlementService s(main(), *m);
        const NewPayment base{QString::number(no1), "7", number, "900.00", {"现金", "2026-05-03", "  备注 ", "400"}};
        const qint64 first = s.addPayment(base);
        NewPayment odd = base;
        odd.entry.paid = "12.345";
        const qint64 second = s.addPayment(odd);
        odd.entry.paid = "1-2";
        EXPECT_THROW(s.addPayment(odd), db::DbError);
        EXPECT_EQ(paymentRows(*m), 2);
        EXPECT_EQ(main().value(QStringLiteral("SELECT y_moneny FROM %1 WHERE rowid = ?").arg(m->paymentTable), {second}).toDouble(), 12.35);
        const auto row = main().first(QStringLiteral("SELECT no1, Name, \"table\", moneny, memo FROM %1 WHERE rowid = ?").arg(m->paymentTable), {first});
        EXPECT_EQ(row->value(0).toString(), QString::number(no1));
        EXPECT_EQ(row->value(1).isNull(), !m->hasParty());
        EXPECT_EQ(row->value(3).toDouble(), 900.0);
        EXPECT_EQ(row->value(4).toString(), "备注");

        s.changePayment(first, {"支票", "2026-05-04", "", "450"});
        EXPECT_EQ(s.totals(number).paid, 46235);
        EXPECT_EQ(main().value(QStringLiteral("SELECT moneny FROM %1 WHERE rowid = ?").arg(m->paymentTable), {first}).toDouble(), 900.0);
        EXPECT_EQ(main().value(QStringLiteral("SELECT y_moneny FROM %1 WHERE rowid = ?").arg(m->paymentTable), {second}).toDouble(), 12.35);
        s.deletePayment(second);
        EXPECT_EQ(s.totals(number).paid, 45000);
        EXPECT_EQ(s.documentSettled(number), false);
        EXPECT_EQ(s.documentSettled("nobody"), std::nullopt);
        s.settle(number, s.totals(number));
        EXPECT_EQ(s.documentSettled(" " + number + " "), true);
    }
}

TEST_F(SettlementServiceTest, AFailingSettleOrSaveWritesNothing)
{
    const auto& m = companyInCwnew();
    const qint64 a = head(m, "GSJH00001", "是", {10});
    head(m, "GSJH00001_1", "冲", {-10});
    head(m, "GSJH00001_2", "冲", {5});
    SettlementService s(main(), m);
    const GroupTotals t = s.totals("GSJH00001");
    main().failAfter(1); // the statement after BEGIN
    EXPECT_THROW(s.settle("GSJH00001", t), db::DbError);
    main().failAfter(-1);
    EXPECT_EQ(marks(m), (QStringList{"GSJH00001::", "GSJH00001_1::", "GSJH00001_2::"}));
    main().failAfter(0);
    EXPECT_THROW(s.addPayment({QString::number(a), "1", "GSJH00001", "5.00", {"现金", "2026-05-01", "", "5"}}), db::DbError);
    main().failAfter(-1);
    EXPECT_EQ(paymentRows(m), 0);
}

TEST_F(SettlementServiceTest, QueryMatchesNumberDateAndParty)
{
    const auto& m = companyYskSaler();
    party(m, 1, "东方");
    party(m, 2, "东方红");
    party(m, 3, "西湖");
    head(m, "JXSJH00001", "是", {1}, "1");
    head(m, "JXSJH00002", "是", {1}, "2");
    head(m, "JXSJH00003", "冲", {1}, "3");
    head(m, "JXSJH00004", "", {1}, "3");
    SettlementService s(main(), m);
    const struct {
        QueryCriteria c;
        QStringList found;
    } cases[] = {
        {{}, {"JXSJH00001", "JXSJH00002", "JXSJH00003"}},
        {{"", "", "东方"}, {"JXSJH00001"}},
        {{"", "", "方"}, {"JXSJH00001", "JXSJH00002"}},
        {{"", "", "北京"}, {}},
        {{" JXSJH00003 ", "", ""}, {"JXSJH00003"}},
        {{"", "2026-05-01", "西"}, {"JXSJH00003"}},
        {{"x' OR '1'='1", "", ""}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(numbers(s.query(c.c)), c.found) << c.c.party.toStdString();
    EXPECT_EQ(s.numberChoices(), (QStringList{"JXSJH00001", "JXSJH00002", "JXSJH00003"}));
    EXPECT_EQ(s.partyChoices(), (QStringList{"东方", "东方红", "西湖"}));
}
