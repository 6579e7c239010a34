// The settlement service on an account set, for every company-side window:
// document lists per option, the group of a document and its reversals,
// totals in cents, saving, changing, deleting and settling, and the query.
#include "finance/settlement_service.h"

#include "platform/db/database.h"
#include "testkit/fixture.h"
#include "testkit/query_plan.h"
#include "testkit/statement_log.h"

#include <QRegularExpression>
#include <functional>
#include <vector>
#include <future>
#include <thread>

using namespace finance;

namespace {

// Gives each test an account set and helpers that write heads, lines, parties and payments
// straight into the tables a member names. Tests bring the data into some state this way, call
// SettlementService on the same database, and read the tables or the service's answers back.
// Writing past the service lets a test store what its own checks would refuse or reshape, such as
// a Null flag or an amount kept as text.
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
    // Only for members with a party: for the others the table name is empty and the statement
    // would not parse.
    void party(const SettlementMember& m, int id, const QString& name)
    {
        const auto& p = m.kind->party;
        main().run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(p.table, p.key, p.name), {id, name});
    }
    // Stores a payment without the service, so no settled flag, open amount or rounding is looked
    // at. The column name is quoted because TABLE is an SQL keyword.
    void pay(const SettlementMember& m, qint64 no1, const QString& table, double amount)
    {
        main().run(QStringLiteral("INSERT INTO %1 (no1, \"table\", y_moneny) VALUES (?, ?, ?)").arg(m.paymentTable),
                   {QString::number(no1), table, amount});
    }
    // Runs a Source as a list would: its from part goes in behind FROM, its order behind ORDER BY,
    // and its arguments are bound to the placeholders in them. Only the numbers are kept, in the
    // order returned, so the callers check the sorting as well.
    QStringList numbers(const Source& s)
    {
        QStringList out;
        for (const auto& r : main().rows(QStringLiteral("SELECT table1 FROM %1 ORDER BY %2").arg(s.from, s.orderBy), s.args))
            out << r.at(0).toString();
        return out;
    }
    // One text per head in number order, as number:flag1:mark. Null reads as empty, so an
    // unsettled head gives "GSJH00013::" and a settled one "GSJH00012:是:T". The two columns are
    // named directly and not taken from the member's own pair.
    QStringList marks(const SettlementMember& m)
    {
        QStringList out;
        for (const auto& r : main().rows(QStringLiteral("SELECT table1, flag1, mark FROM %1 ORDER BY table1").arg(m.kind->headTable)))
            out << QStringLiteral("%1:%2:%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }
    // Members share head and party tables: each case of a loop over the
    // members starts from empty ones.
    void clear(const SettlementMember& m)
    {
        // The party table's name is empty for a member without a party and has to be skipped.
        for (const QString& t : {m.kind->headTable, m.kind->lineTable, m.paymentTable, m.kind->party.table})
            if (!t.isEmpty()) main().run(QStringLiteral("DELETE FROM %1").arg(t));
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
    // An empty partyTable and headParty together describe the member without a party. The texts
    // are UTF-8 literals and go through fromUtf8 before they are compared.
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

// Builds one group of a base document and its reversal, surrounded by heads that must stay out of
// it: another number, a longer number starting with the same digits, and one with a Null flag. Due
// is 500 + 400 - 400 = 500.00 and paid 100 + 0.1 + 0.2 = 100.30, which leaves 399.70 open.
TEST_F(SettlementServiceTest, ListsGroupsTotalsAndPartyPerMember)
{
    for (const SettlementMember* m : settlementMembers()) {
        SCOPED_TRACE(m->window.toStdString());
        clear(*m);
        const QString p = prefixOf(*m);
        if (m->hasParty()) party(*m, 7, QStringLiteral("华南"));
        const qint64 a = head(*m, p + "00012", "是", {500, 400}, "7");
        const qint64 r = head(*m, p + "00012_1", "冲", {-400});
        head(*m, p + "00013", "是", {30});
        head(*m, p + "000120", "是", {1}); // a longer base number is another document
        head(*m, p + "00014", "", {99});   // entered, not posted
        // Spaces around the flag must not bring a settled document back into the unsettled list,
        // so 00013 is missing there while its flag is still padded. The flag is rewritten without
        // spaces before the settled list is read.
        main().run(QStringLiteral("UPDATE %1 SET %2 = ' 是 ' WHERE table1 = ?").arg(m->kind->headTable, m->settledColumn), {p + "00013"});
        pay(*m, a, p + "00012", 100);
        pay(*m, r, p + "00012_1", 0.1);
        pay(*m, r, p + "00012_1", 0.2);

        SettlementService s(main(), *m);
        // The order is that of text: after the common "00012" comes the end of the string, then
        // "0", then "_", so 000120 stands between the base document and its reversal.
        EXPECT_EQ(numbers(s.documentList(ListOption::All)),
                  (QStringList{p + "00012", p + "000120", p + "00012_1", p + "00013"}));
        EXPECT_EQ(numbers(s.documentList(ListOption::Unsettled)), (QStringList{p + "00012", p + "000120", p + "00012_1"}));
        main().run(QStringLiteral("UPDATE %1 SET %2 = '是' WHERE table1 = ?").arg(m->kind->headTable, m->settledColumn), {p + "00013"});
        EXPECT_EQ(numbers(s.documentList(ListOption::Settled)), QStringList{p + "00013"});

        // Choosing the base or the reversal has to give the same group, with the heads in the same
        // order and the same sums.
        for (const QString& chosen : {p + "00012", p + "00012_1"}) {
            const GroupTotals t = s.totals(chosen);
            EXPECT_EQ(t.no1s, (QStringList{QString::number(a), QString::number(r)}));
            EXPECT_EQ(t.due, 50000);
            EXPECT_EQ(t.paid, 10030);
            EXPECT_EQ(picture(t.open(), Picture::Plain), "399.70");
        }
        // A member without a party answers with an empty name instead of failing, and so does an
        // empty id for each member.
        EXPECT_EQ(s.partyName("7"), m->hasParty() ? QStringLiteral("华南") : QString());
        EXPECT_EQ(s.partyName(""), QString());
    }
}

// A choice reads its payments' cents with their rows, where settling sums
// them in SQL: both give the same figures for every way an amount is
// stored, in a group of one head and in one of two.
TEST_F(SettlementServiceTest, AChoiceShowsTheTotalsASettlementReads)
{
    // Text counts with its leading number and otherwise as zero, as SQLite casts it: "3元" is 300
    // cents, while "abc", the empty text and Null add nothing. Together the eight values make 10 +
    // 500 + 1250 + 750 + 300 = 2810 cents.
    const QVariantList stored{0.1, 5, QStringLiteral("12.5"), QStringLiteral(" 7.5 "), QStringLiteral("3元"),
                              QStringLiteral("abc"), QStringLiteral(""), QVariant()};
    for (const SettlementMember* m : settlementMembers()) {
        SCOPED_TRACE(m->window.toStdString());
        clear(*m);
        const QString p = prefixOf(*m);
        const qint64 alone = head(*m, p + "00001", "是", {10.25});
        const qint64 base = head(*m, p + "00002", "是", {10});
        const qint64 reversal = head(*m, p + "00002_1", "冲", {-1});
        // The single head gets all eight amounts. In the pair, odd ones go to the base and even
        // ones to the reversal, so the rowids of the two heads alternate and payments read head by
        // head would come out in the wrong order.
        for (int i = 0; i < stored.size(); ++i)
            for (qint64 no1 : {alone, i % 2 ? base : reversal})
                main().run(QStringLiteral("INSERT INTO %1 (no1, \"table\", y_moneny) VALUES (?, ?, ?)").arg(m->paymentTable),
                           {QString::number(no1), QStringLiteral("P%1").arg(i), stored.at(i)});
        SettlementService s(main(), *m);
        // The last number has no head: both ways must then give no heads, zero sums and no payment
        // rows.
        for (const QString& number : {p + "00001", p + "00002_1", p + "99999"}) {
            SCOPED_TRACE(number.toStdString());
            const Choice c = s.choose(number);
            const GroupTotals t = s.totals(number);
            EXPECT_EQ(c.totals.no1s, t.no1s);
            EXPECT_EQ(c.totals.due, t.due);
            EXPECT_EQ(c.totals.paid, t.paid);
            // In entry order, rowid last.
            QStringList tables;
            qint64 last = 0;
            for (const QVariantList& row : c.payments) {
                // A row holds the displayed columns plus the rowid at its end, by which a payment
                // is later changed or deleted. Rising rowids prove the entry order and also that
                // no payment is listed twice.
                ASSERT_EQ(row.size(), s.paymentColumns().size() + 1);
                EXPECT_GT(row.last().toLongLong(), last);
                last = row.last().toLongLong();
                tables << row.first().toString();
            }
            EXPECT_EQ(tables.size(), t.no1s.isEmpty() ? 0 : stored.size());
        }
        EXPECT_EQ(s.choose(p + "00001").totals.paid, 10 + 500 + 1250 + 750 + 300);
    }
}

// A group is found in the number index alone, which carries the posted
// flag: neither a choice nor a settlement reads the head rows.
TEST_F(SettlementServiceTest, AGroupIsFoundInTheNumberIndexAlone)
{
    for (const SettlementMember* m : settlementMembers()) {
        SCOPED_TRACE(m->window.toStdString());
        clear(*m);
        const QString p = prefixOf(*m);
        for (int i = 1; i <= 20; ++i) head(*m, p + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), "是", {10});
        head(*m, p + "00005_1", "冲", {-5});
        SettlementService s(main(), *m);
        QStringList run;
        {
            // The log lives only in this block, and its statements are copied out before it ends.
            // The plans are asked for afterwards, so their own statements do not mix with the
            // recorded ones.
            testkit::StatementLog log(main());
            s.choose(p + "00005");
            s.settle(p + "00005");
            run = log.statements;
        }
        // SQLite's plan says COVERING INDEX when the index holds each column the statement needs
        // and the table's rows are not visited. A plain SEARCH through an index would still fetch
        // the head rows and must fail here.
        const QRegularExpression covered(QStringLiteral("^SEARCH h USING COVERING INDEX "));
        int groups = 0;
        for (const QString& sql : run) {
            // Picks the group look-ups by the head table's alias h, which ties the test to the
            // wording of the service's SQL. If that changes, the filter finds nothing, and the
            // count after the loop fails rather than letting the test pass unchecked.
            if (!sql.contains(QStringLiteral(" FROM %1 h ").arg(m->kind->headTable))) continue;
            ++groups;
            const QStringList plan = testkit::queryPlan(main(), sql);
            EXPECT_FALSE(plan.filter(covered).isEmpty()) << qPrintable(sql + QStringLiteral(": ") + plan.join(QStringLiteral(" | ")));
        }
        EXPECT_EQ(groups, 2); // the choice's and the settlement's totals
    }
}

// The group is due 900 - 400 - 100.10 = 399.90. The payment is stored on the second reversal
// alone, yet totals and settling start from the base number, so the sum has to span the group.
// Settling flags all three heads and leaves the neighbouring GSJH00013 alone.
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
    EXPECT_EQ(s.settle("GSJH00012"), "T");
    EXPECT_EQ(marks(m), (QStringList{"GSJH00012:是:T", "GSJH00012_1:是:T", "GSJH00012_2:是:T", "GSJH00013::"}));
}

// Amounts are compared as whole cents, not as doubles: 0.1 + 0.2 is not exactly 0.3 in binary, and
// 100.1 + 200.2 falls just short of 300.3. A line of 100.004 counts as 10000 cents.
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
        // Figures a cent short of whole cents in binary: 28.999… and 114.999… cents.
        {{0.29, 1.15}, {1.44}, "T"},
        {{900}, {400}, "F"},
        {{}, {}, "T"},
    };
    const auto& m = companyYskCustomer();
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a number of its own, GSXS00001 onwards, so that heads of earlier cases,
        // already settled, do not join its group.
        const QString number = QStringLiteral("GSXS%1").arg(++n, 5, 10, QLatin1Char('0'));
        const qint64 no1 = head(m, number, "是", c.lines);
        for (double p : c.paid) pay(m, no1, number, p);
        SettlementService s(main(), m);
        EXPECT_EQ(s.settle(number), c.mark) << number.toStdString();
    }
}

// The amount check takes what is not a number as zero, on both sides: "abc" paid gives Zero, and
// against an empty due even 1 is OverDue. A negative payment passes, and one equal to the due is
// still Ok; 500.01 against 500.00 is the first to fail.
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
    // A number of blanks is as good as none for a new payment.
    EXPECT_FALSE(SettlementService::addComplete({"1", "", " ", "5", {"现金", "2026-05-01", "", "5"}}));
    EXPECT_TRUE(SettlementService::addComplete({"1", "", "GSJH00001", "5", {"现金", "2026-05-01", "", "5"}}));
    // A change is checked less strictly: a type of one blank passes, an empty date does not.
    EXPECT_TRUE(SettlementService::changeComplete({" ", "2026-05-01", "", "5"}));
    EXPECT_FALSE(SettlementService::changeComplete({"现金", "", "", "5"}));
}

// Follows two payments through adding, changing, deleting and settling. They are addressed by
// rowid because they share the document number; each step also checks that the other payment, or
// the amount due stored with it, was left as it was.
TEST_F(SettlementServiceTest, PaymentsAreStoredInCentsAndChangedByRow)
{
    for (const SettlementMember* m : settlementMembers()) {
        SCOPED_TRACE(m->window.toStdString());
        clear(*m);
        const QString number = prefixOf(*m) + "00001";
        const qint64 no1 = head(*m, number, "是", {900});
        SettlementService s(main(), *m);
        const NewPayment base{QString::number(no1), "7", number, "900.00", {"现金", "2026-05-03", "  备注 ", "400"}};
        const qint64 first = s.addPayment(base);
        NewPayment odd = base;
        // A new payment must carry the amount that is open at that moment, 900 - 400 = 500; with
        // the old 900.00 it would be turned down for that reason.
        odd.due = "500.00"; // what is open after the first
        odd.entry.paid = "12.345";
        const qint64 second = s.addPayment(odd);
        // Text that is not a number is refused by an exception, and the count after it shows that
        // no half-filled row remains.
        odd.entry.paid = "1-2";
        EXPECT_THROW(s.addPayment(odd), db::DbError);
        EXPECT_EQ(paymentRows(*m), 2);
        // 12.345 is stored as 12.35: the rounding to cents happens on saving, not first when the
        // sums are made.
        EXPECT_EQ(main().value(QStringLiteral("SELECT y_moneny FROM %1 WHERE rowid = ?").arg(m->paymentTable), {second}).toDouble(), 12.35);
        const auto row = main().first(QStringLiteral("SELECT no1, Name, \"table\", moneny, memo FROM %1 WHERE rowid = ?").arg(m->paymentTable), {first});
        EXPECT_EQ(row->value(0).toString(), QString::number(no1));
        // The party id goes into Name. Without a party the column stays Null, although the caller
        // passed "7".
        EXPECT_EQ(row->value(1).isNull(), !m->hasParty());
        EXPECT_EQ(row->value(3).toDouble(), 900.0);
        EXPECT_EQ(row->value(4).toString(), "备注");

        // The row as just read is handed back with the new values, so that the service can tell
        // whether the payment changed in between. The new sum is 450 + 12.35 = 462.35.
        s.changePayment(first, *s.payment(first), {"支票", "2026-05-04", "", "450"});
        EXPECT_EQ(s.totals(number).paid, 46235);
        // Changing a payment leaves its moneny alone: it keeps the 900 that were due when the
        // payment was entered.
        EXPECT_EQ(main().value(QStringLiteral("SELECT moneny FROM %1 WHERE rowid = ?").arg(m->paymentTable), {first}).toDouble(), 900.0);
        EXPECT_EQ(main().value(QStringLiteral("SELECT y_moneny FROM %1 WHERE rowid = ?").arg(m->paymentTable), {second}).toDouble(), 12.35);
        s.deletePayment(second, *s.payment(second));
        EXPECT_EQ(s.totals(number).paid, 45000);
        EXPECT_EQ(s.documentSettled(number), false);
        // An unknown number is neither settled nor unsettled, so the answer has three states and a
        // caller must not read a missing value as false.
        EXPECT_EQ(s.documentSettled("nobody"), std::nullopt);
        s.settle(number);
        // Settled although only 450 of 900 is paid, since the flag does not depend on the mark.
        // Blanks around the number are ignored.
        EXPECT_EQ(s.documentSettled(" " + number + " "), true);
    }
}

// Makes the database refuse the next statement and then looks for traces. A group of three heads
// would show a partly written settlement, with one head flagged and the others not.
TEST_F(SettlementServiceTest, AFailingSettleOrSaveWritesNothing)
{
    const auto& m = companyInCwnew();
    const qint64 a = head(m, "GSJH00001", "是", {10});
    head(m, "GSJH00001_1", "冲", {-10});
    head(m, "GSJH00001_2", "冲", {5});
    SettlementService s(main(), m);
    main().failAfter(0); // the settlement's first statement
    EXPECT_THROW(s.settle("GSJH00001"), db::DbError);
    // The failure has to be switched off before marks reads the table, otherwise the check itself
    // would fail.
    main().failAfter(-1);
    EXPECT_EQ(marks(m), (QStringList{"GSJH00001::", "GSJH00001_1::", "GSJH00001_2::"}));
    main().failAfter(0);
    EXPECT_THROW(s.addPayment({QString::number(a), "1", "GSJH00001", "5.00", {"现金", "2026-05-01", "", "5"}}), db::DbError);
    main().failAfter(-1);
    EXPECT_EQ(paymentRows(m), 0);
}

// The criteria apply together, and an empty one does not restrict. JXSJH00004 has a Null flag and
// therefore appears neither in a result nor among the numbers offered.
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

namespace {

// Every table and column a settlement row names, as "table.column", that
// the account set lacks.
QStringList missingSchema(db::Database& db, const SettlementMember& m)
{
    const auto& k = *m.kind;
    QList<QPair<QString, QStringList>> named{
        {k.headTable, {"no1", "table1", "flag", k.dateColumn, m.settledColumn, m.markColumn}},
        {k.lineTable, {"no1", "summoneny"}},
        {m.paymentTable, {"no1", "Name", "table", "moneny", "y_moneny", "type", "date", "memo", "TableName"}},
    };
    if (m.hasParty()) {
        // Entry 0 is the head table; the order of the initial list matters here.
        named[0].second << k.party.headColumn;
        named << qMakePair(k.party.table, QStringList{k.party.key, k.party.name});
    }
    QStringList missing;
    for (const auto& [table, columns] : named) {
        const QStringList present = db.tableExists(table) ? db.columns(table) : QStringList{};
        for (const QString& c : columns)
            if (!present.contains(c, Qt::CaseInsensitive)) missing << table + u'.' + c;
    }
    return missing;
}

} // namespace

TEST_F(SettlementServiceTest, EveryMemberNamesTablesAndColumnsThatExist)
{
    ASSERT_EQ(settlementMembers().size(), 8);
    for (const SettlementMember* m : settlementMembers())
        EXPECT_EQ(missingSchema(main(), *m), QStringList{}) << m->window.toStdString();
    // Proves that the check can fail at all. The renamed payment table misses its nine columns and
    // the head table one, which makes ten.
    SettlementMember broken = zhuanguiYfkCompany();
    broken.paymentTable = QStringLiteral("zhuangui_yfk");
    broken.markColumn = QStringLiteral("mark2");
    EXPECT_EQ(missingSchema(main(), broken).size(), 10);
    EXPECT_TRUE(missingSchema(main(), broken).contains("zhuangui_head.mark2"));
}

TEST_F(SettlementServiceTest, CounterAndDistributorMembers)
{
    // The texts are compared exactly, including the blank at the end of the paid caption. The
    // number of settled and mark columns differs by side: flag1 with mark, or flag2 with mark1,
    // and a mix of the two pairs would settle the wrong side.
    const struct {
        const SettlementMember* m;
        const char *head, *payments, *settled, *mark, *date, *dateCaption, *caption, *due, *paid, *party, *editFailure;
        bool warns;
    } cases[] = {
        {&zhuanguiYfkCompany(), "zhuangui_head", "zhuangui_yfk_company", "flag2", "mark1", "buydate", "进货日期",
         "专柜应付款", "应付金额", "已付金额 ", "专 柜 名 称", "请在右框先指定你要修改的行", false},
        {&zhuanguiYskSaler(), "zhuangui_head_sale", "zhuangui_ysk_saler", "flag1", "mark", "date", "销售日期",
         "专柜应收款", "应收金额", "已收金额 ", "专 柜 名 称", "操作错误", true},
        {&salerYfkCompany(), "saler_head", "saler_yfk_company", "flag2", "mark1", "buydate", "进货日期",
         "经销商应付款", "应付金额", "已付金额 ", "经销商名称", "请在右框先指定你要修改的行", false},
        {&salerYskSaler(), "saler_head_sale", "saler_ysk_sale", "flag1", "mark", "buydate", "销售日期",
         "经销商应收款", "应收金额", "已收金额 ", "经销商名称", "请在右框先指定你要修改的行", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m->window.toStdString());
        EXPECT_EQ(c.m->kind->headTable, c.head);
        EXPECT_EQ(c.m->paymentTable, c.payments);
        EXPECT_EQ(c.m->settledColumn, c.settled);
        EXPECT_EQ(c.m->markColumn, c.mark);
        EXPECT_EQ(c.m->captions.window, QString::fromUtf8(c.caption));
        EXPECT_EQ(c.m->captions.heading, QString::fromUtf8(c.caption));
        EXPECT_EQ(c.m->captions.due, QString::fromUtf8(c.due));
        EXPECT_EQ(c.m->captions.paid, QString::fromUtf8(c.paid));
        EXPECT_EQ(c.m->captions.party, QString::fromUtf8(c.party));
        EXPECT_EQ(c.m->captions.dateList, QString::fromUtf8(c.dateCaption));
        EXPECT_EQ(c.m->editFailure, QString::fromUtf8(c.editFailure));
        EXPECT_EQ(c.m->editFailureWarns, c.warns);
        EXPECT_EQ(c.m->saveFailure, "录入内容错误,请检查内容是否正确");
        // The document list shows the member's own date column.
        EXPECT_EQ(SettlementService(main(), *c.m).documentColumns().at(2), c.date);
    }
}

// zhuangui_head and saler_head are settled from both sides, each on its
// own pair of columns.
TEST_F(SettlementServiceTest, EachSideSettlesOnItsOwnColumnPair)
{
    // Each pair shares one head table and runs in both directions, as either side may settle
    // first. Every case has its own number, so nothing has to be cleared between them.
    const struct {
        const SettlementMember* first;
        const SettlementMember* other;
        const char* number;
    } cases[] = {
        {&zhuanguiYfkCompany(), &companyYskZhuangui(), "ZGJH00001"},
        {&companyYskZhuangui(), &zhuanguiYfkCompany(), "ZGJH00002"},
        {&salerYfkCompany(), &companyYskSaler(), "JXSJH00001"},
        {&companyYskSaler(), &salerYfkCompany(), "JXSJH00002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const qint64 no1 = head(*c.first, c.number, "是", {600});
        pay(*c.first, no1, c.number, 600);
        SettlementService first(main(), *c.first);
        SettlementService other(main(), *c.other);
        EXPECT_EQ(first.settle(c.number), "T");
        // Reads both column pairs of the same row: the settling side has its flag and its mark,
        // and the other side must still be Null, not merely empty.
        const auto row = main().first(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE table1 = ?")
                                          .arg(c.first->settledColumn, c.first->markColumn, c.other->settledColumn,
                                               c.other->markColumn, c.first->kind->headTable),
                                      {c.number});
        EXPECT_EQ(row->value(0).toString(), "是");
        EXPECT_EQ(row->value(1).toString(), "T");
        EXPECT_TRUE(row->value(2).isNull());
        EXPECT_TRUE(row->value(3).isNull());
        // Settled here, open on the other side: its add, edit and delete
        // refusals read only their own column.
        EXPECT_TRUE(numbers(first.documentList(ListOption::Settled)).contains(c.number));
        EXPECT_TRUE(numbers(other.documentList(ListOption::Unsettled)).contains(c.number));
        EXPECT_FALSE(numbers(other.documentList(ListOption::Settled)).contains(c.number));
        EXPECT_EQ(first.documentSettled(c.number), true);
        EXPECT_EQ(other.documentSettled(c.number), false);
    }
}

// Null and the empty text both mean open: 00001 was never touched, 00002 was set to ''. Only
// 00003, which carries the flag, leaves the list.
TEST_F(SettlementServiceTest, AnEmptySettledColumnIsUnsettled)
{
    const auto& m = zhuanguiYskSaler();
    head(m, "ZGXS00001", "是", {1});
    head(m, "ZGXS00002", "是", {1});
    head(m, "ZGXS00003", "冲", {1});
    main().run("UPDATE zhuangui_head_sale SET flag1 = '' WHERE table1 = 'ZGXS00002'");
    main().run("UPDATE zhuangui_head_sale SET flag1 = '是' WHERE table1 = 'ZGXS00003'");
    SettlementService s(main(), m);
    EXPECT_EQ(numbers(s.documentList(ListOption::Unsettled)), (QStringList{"ZGXS00001", "ZGXS00002"}));
}

// A group is the part before the underscore plus all its suffixes, whatever the flag of the heads
// or the length of the suffix. ZGJH00012 sums 100 - 100 + 600 = 600.00, and ZGJH00020 has the base
// and ten reversals, 11 heads of 1.00. ZGJH100001 has no underscore and stays apart from
// ZGJH10000.
TEST_F(SettlementServiceTest, GroupsByBaseNumberWhateverTheCount)
{
    const auto& zg = zhuanguiYfkCompany();
    const auto& jxs = salerYfkCompany();
    head(zg, "ZGJH00012", "是", {100});
    head(zg, "ZGJH00012_1", "冲", {-100});
    head(zg, "ZGJH00012_2", "是", {600});
    head(zg, "ZGJH10000", "是", {1});
    head(zg, "ZGJH100001", "是", {2});
    head(jxs, "JXSJH00012", "是", {10});
    head(jxs, "JXSJH00012_1", "冲", {-10});
    head(jxs, "JXSJH00013", "是", {5});
    head(zg, "ZGJH00020", "是", {1});
    for (int i = 1; i <= 10; ++i) head(zg, QStringLiteral("ZGJH00020_%1").arg(i), "冲", {1});
    head(zg, "", "是", {7}); // a number left empty: a document without one belongs to no group
    const struct {
        const SettlementMember* m;
        const char* chosen;
        int heads;
        Cents due;
    } cases[] = {
        {&zg, "ZGJH00012", 3, 60000},  {&zg, "ZGJH00012_1", 3, 60000}, {&zg, "ZGJH00012_2", 3, 60000},
        {&jxs, "JXSJH00012_1", 2, 0},  {&jxs, "JXSJH00013", 1, 500},   {&zg, "ZGJH10000", 1, 100},
        {&zg, "ZGJH100001", 1, 200},   {&zg, "ZGJH00020_7", 11, 1100}, {&zg, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        const GroupTotals t = SettlementService(main(), *c.m).totals(c.chosen);
        EXPECT_EQ(t.no1s.size(), c.heads) << c.chosen;
        EXPECT_EQ(t.due, c.due) << c.chosen;
    }
}

// The id is compared as a number, so blanks and a leading zero do not matter. The whole text has
// to be numeric: "7x" must not find party 7.
TEST_F(SettlementServiceTest, ThePartyIsFoundByItsNumber)
{
    const auto& m = zhuanguiYskSaler();
    party(m, 7, "华南");
    SettlementService s(main(), m);
    const struct {
        const char* id;
        const char* name;
    } cases[] = {{"7", "华南"}, {" 7 ", "华南"}, {"07", "华南"}, {"", ""}, {"0", ""}, {"x", ""}, {"7x", ""}};
    for (const auto& c : cases) EXPECT_EQ(s.partyName(c.id), QString::fromUtf8(c.name)) << c.id;
}

namespace {

// What a window may try on a document once it is settled, each with the
// window's refusal: a new payment, a change and a delete of `payment` as the
// window read it, and settling it.
struct SettledChange {
    // Only names the case in a failure message; run does the work, and refusal is the text the
    // thrown exception must carry.
    const char* what;
    std::function<void()> run;
    const char* refusal;
};

// The window is captured by reference, so it has to outlive the returned list; number and row are
// copied. Nothing runs until the caller invokes an entry. The document must have 10 due and 4
// paid: the new payment then names the right open amount, 6.00, and can be refused only because
// the document is settled.
std::vector<SettledChange> changesOfASettledDocument(SettlementService& window, qint64 no1, const QString& number,
                                                     qint64 payment, const PaymentRow& read)
{
    return {
        {"a new payment",
         [&window, no1, number] {
             window.addPayment({QString::number(no1), "1", number, "6.00", {"现金", "2026-05-02", "", "6"}});
         },
         "你不能增加已经记帐的数据！"},
        {"a changed payment", [&window, payment, read] { window.changePayment(payment, read, {"现金", "2026-05-02", "", "10"}); },
         "你不能修改已经记帐的数据！"},
        {"a deleted payment", [&window, payment, read] { window.deletePayment(payment, read); }, "你不能删除已经记帐的数据！"},
        {"settling", [&window, number] { window.settle(number); }, "此单据号已经记帐过"},
    };
}

} // namespace

// A window reads a document unsettled; another program (its own connection)
// settles it; the window's payment changes and its own settling are then
// refused with its messages and write nothing, for every member.
TEST_F(SettlementServiceTest, ChangesToADocumentSettledElsewhereAreRefusedAndWriteNothing)
{
    for (const SettlementMember* m : settlementMembers()) {
        SCOPED_TRACE(m->window.toStdString());
        clear(*m);
        if (m->hasParty()) party(*m, 1, QStringLiteral("甲"));
        const qint64 no1 = head(*m, "D00001", "是", {10});
        pay(*m, no1, "D00001", 4);
        const qint64 payment = main().value(QStringLiteral("SELECT MAX(rowid) FROM %1").arg(m->paymentTable)).toLongLong();
        SettlementService window(main(), *m);
        // Read before the other connection settles, and still equal to the stored row afterwards.
        // A refusal of the change or delete therefore comes from the settled flag, not from a
        // changed payment.
        const PaymentRow read = *window.payment(payment);
        {
            // The inner block closes the second connection before the window acts, so no lock is
            // left over and the changes meet a finished settlement.
            db::Database other(main().path());
            SettlementService(other, *m).settle("D00001");
        }
        const QStringList settled = marks(*m);
        const std::vector<SettledChange> changes = changesOfASettledDocument(window, no1, "D00001", payment, read);
        for (const auto& c : changes) {
            // Stays as it is if nothing is thrown, so a change that was let through shows up as a
            // readable mismatch with the expected refusal.
            QString refusal = QStringLiteral("(went through)");
            try {
                c.run();
            } catch (const ChangedMeanwhile& e) {
                refusal = e.refusal;
            }
            EXPECT_EQ(refusal, QString::fromUtf8(c.refusal)) << c.what;
            // Checked after each attempt, not once at the end: the attempts share one payment, and
            // a write by an early one would falsify the later ones.
            EXPECT_EQ(paymentRows(*m), 1) << c.what;
            EXPECT_EQ(main().value(QStringLiteral("SELECT y_moneny FROM %1").arg(m->paymentTable)).toDouble(), 4) << c.what;
            EXPECT_EQ(marks(*m), settled) << c.what;
        }
    }
}

// The mark follows the payments stored when the group is settled, not those
// the window summed before its question; a settle agreed on those it summed
// writes nothing and hands back the stored totals.
TEST_F(SettlementServiceTest, SettlingMarksThePaymentsAsTheyAreNow)
{
    const auto& m = companyInCwnew();
    const qint64 no1 = head(m, "GSJH00001", "是", {10});
    SettlementService window(main(), m);
    const GroupTotals shown = window.totals("GSJH00001");
    EXPECT_FALSE(shown.equal());
    {
        db::Database other(main().path());
        SettlementService(other, m).addPayment({QString::number(no1), "1", "GSJH00001", "10.00", {"现金", "2026-05-02", "", "10"}});
    }
    try {
        window.settle("GSJH00001", shown);
        ADD_FAILURE() << "settled on the totals shown before the payment";
    } catch (const TotalsChanged& e) {
        EXPECT_TRUE(e.stored.equal());
    }
    // The refused attempt must not have flagged the head, or the next settle would be turned down
    // as already done.
    EXPECT_EQ(main().value("SELECT count(*) FROM cycg_head WHERE flag1 = '是'").toInt(), 0);
    EXPECT_EQ(window.settle("GSJH00001"), "T");
}

// A look-up of a settlement window reads one document group, one payment or
// one party: none may read a whole head, line or payment table, however the
// column's collation and the statement's differ.
TEST_F(SettlementServiceTest, EveryLookUpOfASettlementSearchesAnIndex)
{
    for (const SettlementMember* m : settlementMembers()) {
        SCOPED_TRACE(m->window.toStdString());
        clear(*m);
        if (m->hasParty()) party(*m, 1, QStringLiteral("甲"));
        const QString p = prefixOf(*m);
        for (int i = 1; i <= 20; ++i) head(*m, p + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), "是", {10});
        const qint64 no1 = head(*m, p + "00030", "是", {10});
        head(*m, p + "00030_1", "冲", {-5});
        SettlementService s(main(), *m);
        QStringList run;
        {
            testkit::StatementLog log(main());
            s.partyName("1");
            const qint64 added = s.addPayment({QString::number(no1), "1", p + "00030", "5.00", {"现金", "2026-05-02", "", "2"}});
            s.changePayment(added, *s.payment(added), {"现金", "2026-05-02", "", "3"});
            // Open is 10 - 5 - 3 = 2.00 by now, because the first payment was changed from 2 to 3.
            // A wrong figure here would make the service refuse the payment and cut the recording
            // short.
            s.addPayment({QString::number(no1), "1", p + "00030", "2.00", {"现金", "2026-05-02", "", "1"}});
            s.deletePayment(added, *s.payment(added));
            s.settle(p + "00030_1");
            // A group of two heads and one of one: their payments are read apart.
            for (const QString& chosen : {p + "00030", p + "00001"}) s.choose(chosen);
            run = log.statements;
        }
        // SQLite words a full read as "SCAN TABLE name" or "SCAN name", depending on its release,
        // so the word is optional. The boundary at the end keeps saler_head from matching
        // saler_head_sale.
        const QRegularExpression wholeTable(QStringLiteral("^SCAN (TABLE )?(%1|%2|%3)\\b")
                                                .arg(m->kind->headTable, m->kind->lineTable, m->paymentTable));
        int planned = 0;
        for (const QString& sql : run) {
            const QStringList plan = testkit::queryPlan(main(), sql);
            // Statements without a plan, such as those that open and close a transaction, are not
            // counted.
            planned += plan.isEmpty() ? 0 : 1;
            for (const QString& step : plan)
                EXPECT_FALSE(wholeTable.match(step).hasMatch() || step.contains(QStringLiteral("AUTOMATIC")))
                    << qPrintable(sql + QStringLiteral(": ") + plan.join(QStringLiteral(" | ")));
        }
        EXPECT_GE(planned, 8); // the log caught the reads, not only the transactions around them
    }
}

// Two clerks propose the same open amount of one document; the second's save
// finds it paid meanwhile and is sent back to the entry's checks with what is
// open now, so that it cannot pay past what is due unasked.
TEST_F(SettlementServiceTest, ANewPaymentPaysAgainstTheAmountOpenNow)
{
    for (const SettlementMember* m : settlementMembers()) {
        SCOPED_TRACE(m->window.toStdString());
        clear(*m);
        const QString number = prefixOf(*m) + "00001";
        const qint64 no1 = head(*m, number, "是", {30});
        SettlementService clerk1(main(), *m);
        db::Database otherDb(main().path());
        SettlementService clerk2(otherDb, *m);
        const QString proposed = picture(clerk2.totals(number).open(), Picture::Plain);
        EXPECT_EQ(proposed, "30.00");
        const NewPayment payment{QString::number(no1), "1", number, proposed, {"现金", "2026-05-02", "", "30"}};
        clerk1.addPayment(payment);
        // Starts at -1 because 0 is the expected answer and would hide a missing exception.
        Cents openNow = -1;
        try {
            clerk2.addPayment(payment);
        } catch (const OpenChanged& e) {
            openNow = e.open;
        }
        EXPECT_EQ(openNow, 0);
        EXPECT_EQ(paymentRows(*m), 1);
        // Paying against what is open now goes through (the question is the window's).
        NewPayment again = payment;
        // The due is now "0.00" and the payment still 30. The service accepts it, since it
        // compares the due with what is open and leaves the question about overpaying to its
        // caller; the sum becomes 60.00.
        again.due = picture(openNow, Picture::Plain);
        clerk2.addPayment(again);
        EXPECT_EQ(clerk1.totals(number).paid, 6000);
        // A document no longer there takes no payment at all.
        otherDb.run(QStringLiteral("DELETE FROM %1").arg(m->kind->headTable));
        QString refusal;
        try {
            clerk1.addPayment(again);
        } catch (const ChangedMeanwhile& e) {
            refusal = e.refusal;
        }
        EXPECT_EQ(refusal, "您没有记录可增加");
        EXPECT_EQ(paymentRows(*m), 2);
    }
}

namespace {

// Another program's connection holds the write lock while it settles `number`
// and commits `holdMs` later; returns once the lock is held.
std::thread settleHoldingTheLock(const QString& path, const SettlementMember& m, const QString& number, int holdMs)
{
    std::promise<void> held;
    auto ready = held.get_future();
    // A promise can only be moved, and set_value changes it, hence the moved capture and the
    // mutable lambda.
    std::thread other([path, &m, number, holdMs, held = std::move(held)]() mutable {
        db::Database db(path);
        db::Transaction tx(db);
        SettlementService(db, m).settle(number);
        held.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        tx.commit();
    });
    ready.wait();
    return other;
}

} // namespace

// The settled flag is read again under the write lock: a document that
// another program settles while the window's change waits for the lock is
// refused, not only one settled before the change began.
TEST_F(SettlementServiceTest, ADocumentSettledWhileTheChangeWaitsForTheLockIsRefused)
{
    const auto& m = companyInCwnew();
    const qint64 no1 = head(m, "GSJH00001", "是", {10});
    pay(m, no1, "GSJH00001", 4);
    const qint64 rowid = main().value("SELECT MAX(rowid) FROM company_in_cwtable").toLongLong();
    SettlementService window(main(), m);
    // One reading serves all rounds, because a refused change leaves the payment exactly as it
    // was.
    const PaymentRow read = *window.payment(rowid);
    const std::vector<SettledChange> changes = changesOfASettledDocument(window, no1, "GSJH00001", rowid, read);
    for (const auto& c : changes) {
        // The previous round left the document settled. It has to be opened again, or the change
        // would be refused for that and not for the settlement it waits on.
        main().run("UPDATE cycg_head SET flag1 = NULL, mark = NULL");
        std::thread other = settleHoldingTheLock(main().path(), m, "GSJH00001", 300);
        QString refusal = QStringLiteral("(went through)");
        try {
            c.run();
        } catch (const ChangedMeanwhile& e) {
            refusal = e.refusal;
        }
        // Joined before the checks: a thread object destroyed while still joinable ends the
        // program, and the next round resets the flags that this thread commits.
        other.join();
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal)) << c.what;
        EXPECT_EQ(paymentRows(m), 1) << c.what;
        EXPECT_EQ(main().value("SELECT y_moneny FROM company_in_cwtable").toDouble(), 4) << c.what;
    }
}

// A change or delete of a payment that another program changed or deleted
// since the window showed it writes nothing and says so with the window's
// own text: for every member, as each names its failures.
TEST_F(SettlementServiceTest, APaymentChangedOrDeletedElsewhereIsNeitherChangedNorDeleted)
{
    const struct {
        const char* elsewhere;
        const char* sql;
    } meanwhile[] = {
        {"deleted", "DELETE FROM %1 WHERE rowid = ?"},
        {"changed", "UPDATE %1 SET y_moneny = 7 WHERE rowid = ?"},
    };
    for (const SettlementMember* m : settlementMembers()) {
        for (const auto& w : meanwhile) {
            SCOPED_TRACE(m->window.toStdString() + " " + w.elsewhere);
            for (bool deleting : {false, true}) {
                // Each combination needs a new payment, because the other connection has removed
                // or altered the one before.
                clear(*m);
                const qint64 no1 = head(*m, "D00001", "是", {10});
                pay(*m, no1, "D00001", 4);
                const qint64 rowid = main().value(QStringLiteral("SELECT MAX(rowid) FROM %1").arg(m->paymentTable)).toLongLong();
                SettlementService window(main(), *m);
                const PaymentRow read = *window.payment(rowid);
                {
                    db::Database other(main().path());
                    other.run(QString::fromLatin1(w.sql).arg(m->paymentTable), {rowid});
                }
                // Taken after the other connection's write, so it holds that program's result.
                // Equality later shows that the 7 was not overwritten and that a deleted row was
                // not put back; type would reveal the attempted 支票.
                const auto stored = [&] {
                    return main().rows(QStringLiteral("SELECT rowid, y_moneny, type FROM %1").arg(m->paymentTable));
                };
                const auto before = stored();
                QString refusal = QStringLiteral("(went through)");
                try {
                    if (deleting) window.deletePayment(rowid, read);
                    else window.changePayment(rowid, read, {"支票", "2026-05-02", "", "9"});
                } catch (const ChangedMeanwhile& e) {
                    refusal = e.refusal;
                }
                // The text for a failed delete is the same for every member, while the one for a
                // failed change belongs to the member.
                EXPECT_EQ(refusal, deleting ? kNoPaymentToDelete : m->editFailure) << (deleting ? "delete" : "change");
                EXPECT_EQ(stored(), before) << (deleting ? "delete" : "change");
            }
        }
    }
}
