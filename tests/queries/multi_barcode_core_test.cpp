// The multi-barcode queries without widgets: the barcode list's rules, a
// run over the listed barcodes on one fixture (posting states, stamps, each
// member's date order), the totals by side and the print's slots.
#include "platform/db/database.h"
#include "queries/line_query.h"
#include "queries/multi_barcode_list.h"
#include "queries/multi_barcode_member.h"
#include "testkit/fixture.h"

using namespace queries;

namespace {

// Drives the query layer straight against the fixture database, with no window open. Documents go
// into the head and line tables, LineQueryRunner::run copies the matching lines into the kind's
// work table, and the tests read the outcome back through work(), viewSelect, totals or
// fillPrintTables. The work table is the state these steps share, so a view, a total or a print
// shows what the last run or direct insert left there. The list rules need no tables and work on a
// plain QStringList.
class MultiBarcodeCoreTest : public testkit::TovalinTest {
protected:
    // Three purchases: not posted (supplier 7), posted (blank supplier) and
    // a reversal (supplier id of blanks), each with its lines.
    void purchases()
    {
        auto& db = fx.main();
        db.run("INSERT INTO supplier_base (supplier_id, name) VALUES (7, '七号服饰')");
        db.run("INSERT INTO cycg_head (table1, date, saler_id, flag) VALUES "
               "('H1', '2026-03-02', '7', NULL), ('H2', '2026-03-01', '', '是'), ('H3', '2026-03-03', '  ', '冲')");
        // The first value is the number of the line's head, which relies on the heads above being
        // numbered 1 to 3 in insertion order. The price doubles as the line's sum, so the A1 and
        // B'2 lines come to 10 + 20 + 5 + 7 = 42.
        const QVariantList lines[]{{"1", "A1", 10}, {"1", "B'2", 20}, {"1", "0", 1}, {"1", "C3", 30},
                                   {"2", "A1", 5},  {"3", "B'2", 7}};
        for (const auto& l : lines)
            db.run("INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) VALUES (?, ?, ?, 1, ?)",
                   l + QVariantList{l.at(2)});
    }
    // The work table's column values in copy order.
    QStringList work(const KindSource& s, const QString& column)
    {
        QStringList out;
        // Reading by rowid keeps the sequence in which the run inserted, so the expectations also
        // pin the order in which heads and lines are visited.
        for (const auto& r : fx.main().rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(column, s.workTable)))
            out << r.at(0).toString();
        return out;
    }
};

TEST_F(MultiBarcodeCoreTest, TheListAddsTrimmedBarcodesOnceAndRemovesTheSelectedOne)
{
    struct Step {
        const char* typed; // nullptr: remove
        int selected;
        const char* message;
        QStringList after;
    };
    // The steps share one list, so each row starts from the result of the row before. Text is
    // trimmed before the duplicate check, which is why " A1" is refused after "A1", but the check
    // minds case, so "a1" becomes a second entry. A refusal leaves the list as it was.
    const Step steps[]{
        {"", -1, "请选择条码", {}},
        {"   ", -1, "请选择条码", {}},
        {" A1 ", -1, "", {"A1"}},
        {"A1", -1, "此条码已经重复", {"A1"}},
        {" A1", -1, "此条码已经重复", {"A1"}},
        {"a1", -1, "", {"A1", "a1"}},
        {"B'2", -1, "", {"A1", "a1", "B'2"}},
        {nullptr, -1, "请先选择要删除的条码", {"A1", "a1", "B'2"}},
        {nullptr, 0, "", {"a1", "B'2"}},
    };
    QStringList items;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed ? s.typed : "remove");
        const ListRefusal r = s.typed ? addBarcode(items, QString::fromUtf8(s.typed)) : removeBarcode(items, s.selected);
        EXPECT_EQ(r.message, QString::fromUtf8(s.message));
        // The empty entry is refused with the information icon, a duplicate or a missing selection
        // with the question icon. For an accepted step the value means nothing, hence the check on
        // refused() below.
        const auto icon = QString::fromUtf8(s.message) == "请选择条码" ? msgbox::Icon::Information : msgbox::Icon::Question;
        if (r.refused()) {
            EXPECT_EQ(r.icon, icon);
        }
        EXPECT_EQ(items, s.after);
    }
}

TEST_F(MultiBarcodeCoreTest, ARunCopiesOnlyListedBarcodesOfTheChosenPostingState)
{
    purchases();
    const KindSource& s = companyPurchaseSource();
    struct Case {
        QStringList list;
        const char* posting;
        int heads;
        QStringList barcodes;
    };
    // The number counts heads visited, not lines copied: ZZ matches no line and still gives 3.
    // Flags 是 and 冲 both count as posted, so 已记帐 gives 2 and 未记帐 the one head with a Null flag.
    // The choice is trimmed, and an unknown text such as xyz acts like 未记帐. Barcodes match here
    // without regard to case, unlike in the list, and an empty list filters nothing.
    const Case cases[]{
        {{"A1", "B'2"}, "全部", 3, {"A1", "B'2", "A1", "B'2"}},
        {{"A1", "B'2"}, " 已记帐 ", 2, {"A1", "B'2"}},
        {{"A1", "B'2"}, "未记帐", 1, {"A1", "B'2"}},
        {{"A1", "B'2"}, "xyz", 1, {"A1", "B'2"}},
        {{"B'2"}, "全部", 3, {"B'2", "B'2"}},
        {{"b'2"}, "全部", 3, {"B'2", "B'2"}},
        {{}, "全部", 3, {"A1", "B'2", "0", "C3", "A1", "B'2"}},
        {{"ZZ"}, "全部", 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.join(',').toStdString() + " " + c.posting);
        LineQueryRunner runner(fx.main(), s);
        EXPECT_EQ(runner.run({Criterion::BarcodeList, c.list, QString::fromUtf8(c.posting)}), c.heads);
        // Each run has to replace the rows of the one before; if it appended, the second case
        // would show 4 + 2 = 6 barcodes.
        EXPECT_EQ(work(s, "barcode"), c.barcodes);
    }
    // Stamps: the supplier's name by id, "" (not Null) for a blank id.
    LineQueryRunner(fx.main(), s).run({Criterion::BarcodeList, {"A1", "B'2"}});
    EXPECT_EQ(work(s, "supplier_name"), (QStringList{"七号服饰", "七号服饰", "", ""}));
    // The dates follow the head numbers 1, 2, 3 and not the calendar: copying does not sort, that
    // is left to the view.
    EXPECT_EQ(work(s, "rkdate"), (QStringList{"2026-03-02", "2026-03-02", "2026-03-01", "2026-03-03"}));
    // work() cannot tell Null from "", since both turn into an empty QString, so the Null check
    // has to be made in SQL.
    EXPECT_EQ(fx.main().value("SELECT count(*) FROM cg_query_sort WHERE supplier_name IS NULL").toInt(), 0);
}

TEST_F(MultiBarcodeCoreTest, EachMemberSortsByTheDateItStamps)
{
    auto& db = fx.main();
    for (const auto& m : multiBarcodeMembers()) {
        SCOPED_TRACE(m.window.toStdString());
        const KindSource& s = *m.source;
        EXPECT_EQ(s.dateSort, s.dateStamp);
        // Emptying both tables leaves the three heads made below as the whole stock, so the run's
        // head count can be checked exactly.
        db.run(QStringLiteral("DELETE FROM %1").arg(s.kind->lineTable));
        db.run(QStringLiteral("DELETE FROM %1").arg(s.kind->headTable));
        // The dates are neither ascending nor descending, so plain insertion order cannot pass for
        // either sort.
        for (const char* date : {"2026-05-09", "2026-05-01", "2026-05-05"}) {
            db.run(QStringLiteral("INSERT INTO %1 (table1, %2) VALUES ('N', ?)").arg(s.kind->headTable, s.kind->dateColumn),
                   {date});
            // max(no1) is the head inserted just before, which ties each line to its own head
            // whatever number the table gave out.
            db.run(QStringLiteral("INSERT INTO %1 (no1, barcode, price) SELECT CAST(max(no1) AS TEXT), 'D1', 1 FROM %2")
                       .arg(s.kind->lineTable, s.kind->headTable));
        }
        LineQueryRunner runner(db, s, m.money);
        ASSERT_EQ(runner.run({Criterion::BarcodeList, {"D1"}}), 3);
        // The view selects one column ahead of the work columns, so positions shift by one.
        const int at = int(s.workColumns().indexOf(s.dateStamp)) + 1;
        for (const auto& [item, expected] :
             {std::pair{"日期升序↑", QStringList{"2026-05-01", "2026-05-05", "2026-05-09"}},
              std::pair{"日期降序↓", QStringList{"2026-05-09", "2026-05-05", "2026-05-01"}}}) {
            const Condition v = runner.viewSelect({sortItemIndex(item), 0});
            QStringList dates;
            for (const auto& r : db.rows(v.sql, v.values)) dates << r.at(at).toString();
            EXPECT_EQ(dates, expected) << item;
        }
    }
}

TEST_F(MultiBarcodeCoreTest, TotalsFollowTheSideAndCoverTheShownRows)
{
    const MultiBarcodeMember company = companyPurchaseBarcodesMember();
    const MultiBarcodeMember party = counterDeliveryBarcodesMember();
    struct Case {
        const MultiBarcodeMember* member;
        QVariantList amounts;
        int topN;
        const char* money;
        const char* quantity;
    };
    // The company side adds first and rounds once: 0.126 + 0.126 = 0.252 gives 0.25. The party
    // side rounds each line and then adds: 0.13 + 0.13 = 0.26, and with halves going up 0.13 +
    // 0.14 = 0.27. The sides also differ in where the minus sign stands. A topN of 0 means no
    // limit; with 2 the line of 7 is left out, so 1234.5 + 3 = 1,237.50.
    const Case cases[]{
        {&company, {"0.126", "0.126"}, 0, "￥0.25", "2"},
        {&party, {"0.126", "0.126"}, 0, "￥0.26", "2"},
        {&party, {"0.125", "0.135"}, 0, "￥0.27", "2"},
        {&company, {"-15", "0"}, 0, "￥-15.00", "2"},
        {&party, {"-15", "0"}, 0, "-￥15.00", "2"},
        {&company, {"1234.5", "3", "7"}, 2, "￥1,237.50", "2"}, // price order: the first two lines
        {&party, {}, 0, "￥0.00", "0"},
    };
    for (const Case& c : cases) {
        const KindSource& s = *c.member->source;
        SCOPED_TRACE(s.workTable.toStdString() + " " + c.money);
        fx.main().run(QStringLiteral("DELETE FROM %1").arg(s.workTable));
        // The rows bypass run(). Using i as the price makes price order equal insertion order, and
        // an amount of 1 makes the quantity the number of rows counted.
        for (int i = 0; i < c.amounts.size(); ++i)
            fx.main().run(QStringLiteral("INSERT INTO %1 (barcode, price, amount1, summoneny) VALUES ('A', ?, '1', ?)")
                              .arg(s.workTable),
                          {i, c.amounts.at(i)});
        const auto t = LineQueryRunner(fx.main(), s, c.member->money).totals({0, c.topN});
        EXPECT_EQ(t.moneyText, QString::fromUtf8(c.money));
        EXPECT_EQ(t.quantityText, QString::fromUtf8(c.quantity));
    }
}

TEST_F(MultiBarcodeCoreTest, ThePrintHeadCarriesTheListTheRunTextsAndTheShownTotals)
{
    purchases();
    const KindSource& s = companyPurchaseSource();
    LineQueryRunner runner(fx.main(), s);
    runner.run({Criterion::BarcodeList, {"A1", "B'2"}, "全部"});
    struct Case {
        QStringList items;
        const char* faxOut;
    };
    // These lists differ from the one the run used. The head text follows the list passed in,
    // trimmed and joined by commas, while the body keeps the rows already in the work table, even
    // for C3 or an empty list.
    const Case cases[]{{{" A1 ", "B'2"}, "A1,B'2"}, {{"C3"}, "C3"}, {{}, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faxOut);
        documents::Totals shown;
        shown.quantityText = "4", shown.moneyText = "￥42.00";
        runner.fillPrintTables({sortItemIndex("条码升序↑"), 0}, Criterion::BarcodeList, c.items, " 已记帐 ", "条码升序↑",
                               shown);
        const auto head = fx.main().rows("SELECT fax_out, address_out, sort, Num, Moneny, coalesce(table1, ''), "
                                         "coalesce(Tel_out, ''), coalesce(Fax_in, '') FROM report_head");
        // The loop fills the same tables three times, so a single head shows that each fill
        // replaces the last.
        ASSERT_EQ(head.size(), 1u);
        QStringList values;
        for (const auto& v : head[0]) values << v.toString();
        EXPECT_EQ(values, (QStringList{QString::fromUtf8(c.faxOut), "已记帐", "条码升序↑", "4", "￥42.00", "", "", ""}));
        // The inner ORDER BY feeds group_concat in row order. The copy order was A1, B'2, A1, B'2,
        // so the grouped result proves the chosen sort reached the body.
        EXPECT_EQ(fx.main().value("SELECT group_concat(barcode, '|') FROM (SELECT barcode FROM report_body ORDER BY rowid)")
                      .toString(),
                  "A1|A1|B'2|B'2");
    }
}

} // namespace
