// The counter return and distributor return windows driven as a user drives
// them, as one table over the two: the entry texts in their order, posting,
// the print header and the reversal.
#include "documents/document_form.h"
#include "documents/documentwindows.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/clock.h"
#include "shell/module1.h"
#include "shell/rowdelete.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace documents;

namespace {

// One row per window under test. The table and column names are spliced into the SQL text, because
// identifiers cannot be bound as parameters, and the message texts are compared character for
// character.
struct ReturnWindow {
    const char* name;
    const char* window;
    const char *base, *key, *stock, *counters, *heads, *lines;
    const char* partyName;
    const char* prefix;
    QString caption, newQuestion, saveNoParty, barcodeNoParty, stockShort, reverseQuestion;
    const char* report;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReturnWindow; without it a failing parameter prints as raw bytes.
void PrintTo(const ReturnWindow& r, std::ostream* os) { *os << r.name; }

// The values follow the member order of ReturnWindow. The two rows differ even in the question
// mark closing the reversal question, so neither text can stand in for the other.
const ReturnWindow kWindows[] = {
    {"counter", "zhuangui_back_form", "zhuangui_base", "zhuangui_id", "zhuangui_kc_body", "zhuangui_amount",
     "zhuangui_back_head", "zhuangui_back_body", "东门", "ZGTH", "专柜退货系统", "确定要添加新的专柜退货单据号吗?",
     "请选择退货专柜！", "请选择专柜！", "专柜库存不足！", "确定要冲红吗？", "backzhuangui.rpt"},
    {"distributor", "supplier_back_form", "saler_base", "saler_id", "saler_kc_body", "saler_amount", "saler_back_head",
     "saler_back_body", "华东商贸", "JXSTH", "经销商退货系统", "确定要添加新的经销商退货单据号吗?",
     "请选择退货经销商！", "请选择退货经销商！", "库存不足，请检查输入的退货数量！", "确定要冲红吗", "backsaler.rpt"},
};

class PartyReturnWindowTest : public testkit::TovalinTest, public ::testing::WithParamInterface<ReturnWindow> {
protected:
    const ReturnWindow& r = GetParam();

    // Party 1 holds 3 of A worth 150; an older return the window opens on.
    void SetUp() override
    {
        fx.main().exec(QStringLiteral("INSERT INTO %1 (%2, name) VALUES (1, ?)").arg(r.base, r.key), {r.partyName});
        fx.addArticle("A", "外套", "100.00", "40.00");
        // The stored price of 50 differs from the article's 100 on purpose of the figures below:
        // they show which price a step used.
        fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                      "VALUES ('0', 'A', '1', 50, 3, 150)")
                           .arg(r.stock));
        // Here amountkc is the quantity held and amount1 the quantity pending, whereas amount1 in
        // the stock table is the quantity held.
        fx.main().exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES ('A', '1', 3, 0)").arg(r.counters));
        fx.main().exec(QStringLiteral("INSERT INTO %1 (table1, date, id) VALUES (?, '2026-01-02', '1')").arg(r.heads),
                       {number(1)});
        registerDocumentWindows();
        w = qobject_cast<document_form*>(testkit::openWindow(r.window));
        // A fatal failure in SetUp skips the test body, which would otherwise dereference a null
        // window; TearDown still runs.
        ASSERT_TRUE(w);
    }
    void TearDown() override { shell::unloadAllWindows(); }

    // Pads to five digits: 2 with the prefix ZGTH gives ZGTH00002.
    QString number(int no1) const { return QStringLiteral("%1%2").arg(r.prefix).arg(no1, 5, 10, QLatin1Char('0')); }
    template <class T> T* find(const char* name) { return testkit::child<T>(w, name); }
    // The action's directly connected slots run before trigger() returns, so an answer must be set
    // before the call and the message can be read right after it.
    void key(const char* toolbar, const char* k) { find<QToolBar>(toolbar)->findChild<QAction*>(k)->trigger(); }
    void type(const char* box, const QString& text) { testkit::retype(find<QLineEdit>(box), text); }
    // The statement's value with %1 the party's stock rows, %2 the heads and %3 the lines.
    QString value(const char* sql)
    {
        // Named replacement instead of arg(), which fills the lowest marker present: a statement
        // holding only %3 would receive the stock table.
        return fx.main()
            .value(QString::fromUtf8(sql).replace("%1", r.stock).replace("%2", r.heads).replace("%3", r.lines))
            .toString();
    }

    // Becomes null by itself when the window is destroyed.
    QPointer<document_form> w;
};

// One continuous run: each step stands on the rows and window state left by the steps before it.
TEST_P(PartyReturnWindowTest, EntryPostingPrintAndReversal)
{
    EXPECT_EQ(w->windowTitle(), r.caption);
    EXPECT_EQ(shell::rowDeleteWindow(w->kind().rowDeleteCode), r.window);
    // Adding sets the picker to today; neither answer dates the head shown before.
    fx.messages().answerNo();
    key("toolbar", "add");
    EXPECT_EQ(fx.messages().last(), r.newQuestion);
    fx.messages().answerYes();
    key("toolbar", "add");
    EXPECT_EQ(value("SELECT date FROM %2 WHERE no1 = 1"), "2026-01-02");
    // Number 2 also shows that the refused add created no head.
    EXPECT_EQ(value("SELECT table1 FROM %2 WHERE no1 = 2"), number(2));
    EXPECT_FALSE(find<QTableView>("DBGrid2")->isEnabled());
    key("toolbar", "save");
    EXPECT_EQ(fx.messages().last(), r.saveNoParty);
    // Moving the focus is enough to raise the refusal; no barcode has been typed yet.
    find<QLineEdit>("barcodetxt")->setFocus();
    EXPECT_EQ(fx.messages().last(), r.barcodeNoParty);

    auto* combo = find<QComboBox>("Combo_id");
    combo->setFocus();
    combo->setCurrentIndex(0);
    type("barcodetxt", "A");
    QTest::keyClick(find<QLineEdit>("barcodetxt"), Qt::Key_Return);
    EXPECT_EQ(find<QLabel>("amountlab_1")->text(), "最大库存：3");
    EXPECT_EQ(find<QLabel>("amountlab1")->text(), "已退货：0");
    // One more than the 3 held, so the line must be refused.
    type("amounttxt", "4");
    key("Toolbar2", "ok");
    EXPECT_EQ(fx.messages().last(), r.stockShort);
    type("amounttxt", "2");
    key("Toolbar2", "ok");
    // Quantity 2.0 shows the refused 4 left nothing behind to merge with; idname holds the party's
    // id, not its name.
    EXPECT_EQ(value("SELECT amount1 || '/' || idname FROM %3"), "2.0/1");
    // 2 pieces at the article's 100, not at the stock row's 50.
    EXPECT_EQ(find<QLabel>("MonenyLab")->text(), "￥200.00");

    fx.messages().answerYes();
    key("toolbar", "save");
    fx.messages().answerYes();
    key("toolbar", "jizhang");
    EXPECT_EQ(fx.messages().last(), "确定要记帐吗");
    // 3 - 2 leaves 1 piece, expected at 100 and not at the stored price of 50.
    EXPECT_EQ(value("SELECT amount1 || '/' || summoneny FROM %1"), "1.0/100.0");

    module1().gCompanyName = QStringLiteral("本公司");
    module1().gCompanyTel = QStringLiteral("021-1");
    module1().gCompanyAddress = QStringLiteral("东街1号");
    // Cleared so that a report from an earlier print cannot satisfy the file check below.
    report::clearLastReport();
    key("toolbar", "print");
    // In SQL, joining a NULL makes the whole string NULL, hence the COALESCE on the party's
    // contact fields; they are expected empty, which leaves the double slash. Fax_out carries the
    // date.
    EXPECT_EQ(fx.main()
                  .value("SELECT table1 || '/' || Company_in || '/' || Company_out || '/' || Tel_out || '/' || "
                         "Address_out || '/' || Fax_out || '/' || COALESCE(Tel_in, '') || COALESCE(Fax_in, '') || "
                         "COALESCE(Address_in, '') || '/' || Num || '/' || Moneny FROM report_head")
                  .toString(),
              number(2) + "/" + r.partyName + "/本公司/021-1/东街1号/" + shell::today().toString("yyyy-MM-dd") +
                  "//2/￥200.00");
    EXPECT_TRUE(report::lastReport().reportFile.endsWith(r.report));

    fx.messages().answerYes();
    key("toolbar", "chonghong");
    EXPECT_EQ(fx.messages().last(), r.reverseQuestion);
    // The reversal is a head of its own, numbered after the original with the suffix _1.
    EXPECT_EQ(value("SELECT table1 || '/' || flag FROM %2 WHERE no1 = 3"), number(2) + "_1/冲");
    // 1 + 2 pieces and 100 + 200 in money: the quantity returns to its start, but the worth is 300
    // rather than the initial 150.
    EXPECT_EQ(value("SELECT amount1 || '/' || summoneny FROM %1"), "3.0/300.0");
}

// The name becomes part of the test's name, so it must be unique and hold only ASCII letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(ReturnWindows, PartyReturnWindowTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<ReturnWindow>& info) { return std::string(info.param.name); });

} // namespace
