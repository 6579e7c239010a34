// The employee purchase window driven as a user drives it: a window of the
// document design without a party, its control names, its entry boxes
// (proposal on Enter, price and discount against the list price), the
// remark, the save question, the criteria frame and the print.
#include "documents/documentwindows.h"
#include "documents/worker_form.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolBar>

using namespace documents;

namespace {

// Opens the purchase window on one article with ten pieces in stock, and checks after each user
// action both what the boxes show and what reached the tables. The helpers find controls by name,
// type into them and move the focus, because the window's price rules run when a box is left.
// Answers to questions are queued before the action that asks them. Each test gets its own window
// from SetUp, and TearDown unloads it.
class WorkerFormTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        // The list price 120.00 is what the price, discount and line sums in the tests are worked
        // out from; 40 is the price the stock is booked at.
        fx.addArticle("P1", "外套", "120.00", "40.00");
        fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) "
                       "VALUES ('0', 'P1', 40, 10, 400)");
        // This row feeds the stock labels: amountkc is the 10 shown as largest stock, amount1 the
        // 0 shown as sold.
        fx.main().exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES ('P1', 10, 0)");
        registerDocumentWindows();
        w = qobject_cast<worker_form*>(testkit::openWindow("worker_form"));
        ASSERT_TRUE(w);
    }
    void TearDown() override { shell::unloadAllWindows(); }

    template <class T> T* find(const char* name) { return testkit::child<T>(w, name); }
    QAction* key(const char* toolbar, const char* k) { return testkit::toolbarKey("worker_form", toolbar, k); }
    // Moving the focus to the quantity box is what makes the window recalculate, so this helper
    // has no such effect when box is "amounttxt" itself. The text must be Latin-1.
    void typeAndLeave(const char* box, const char* text)
    {
        auto* b = find<QLineEdit>(box);
        b->setFocus();
        b->clear();
        QTest::keyClicks(b, QString::fromLatin1(text));
        find<QLineEdit>("amounttxt")->setFocus();
    }
    // The Yes has to be queued first, since the question is asked and answered while trigger() is
    // still running.
    void newDocument()
    {
        fx.messages().answerYes();
        key("toolbar", "add")->trigger();
    }

    // A QPointer turns null when the window is destroyed, so it does not dangle after the windows
    // are unloaded.
    QPointer<worker_form> w;
};

TEST_F(WorkerFormTest, HasNoPartyAndTheMembersControlNames)
{
    EXPECT_EQ(w->windowTitle(), "员购输入");
    EXPECT_EQ(find<QLabel>("labhead")->text(), "员购单");
    for (const char* name : {"DBGrid2", "DBGrid1", "BuyDatetxt", "SumAmountLab", "SumMonenyLab", "memotxt"})
        EXPECT_TRUE(find<QWidget>(name)) << name;
    EXPECT_EQ(find<QWidget>("Command1")->property("text").toString(), "导入数据");
    // isHidden() tells whether the control itself was hidden, whereas isVisible() would also be
    // false if only a parent were not shown.
    EXPECT_TRUE(find<QComboBox>("Combo_id")->isHidden());
    EXPECT_TRUE(find<QWidget>("salercom")->isHidden()) << "no party criterion";
    // The price box holds the charged price; the list price is shown beside it.
    QStringList captions;
    // Only labels placed directly in the frame count, so a caption inside a nested container would
    // not be found.
    for (auto* l : find<QWidget>("Frame5")->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) captions << l->text();
    for (const char* c : {"条码", "现价", "扣率", "数量", "原价"}) EXPECT_TRUE(captions.contains(c)) << c;
    EXPECT_FALSE(captions.contains("单价"));

    // No to the question stores nothing; Yes numbers the first document.
    fx.messages().answerNo();
    key("toolbar", "add")->trigger();
    EXPECT_EQ(fx.messages().last(), "确定要添加新的员购单据号吗?");
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM work_head").toInt(), 0);
    newDocument();
    EXPECT_EQ(fx.main().value("SELECT table1 FROM work_head").toString(), "GSXS00001");
    // The barcode box needs no party.
    find<QLineEdit>("barcodetxt")->setFocus();
    // The last message is still the question from adding the document, so entering the barcode box
    // raised no message of its own.
    EXPECT_EQ(fx.messages().last(), "确定要添加新的员购单据号吗?");
}

TEST_F(WorkerFormTest, EntryBoxesProposeAndFollowTheListPrice)
{
    newDocument();
    auto* barcode = find<QLineEdit>("barcodetxt");
    barcode->setFocus();
    QTest::keyClicks(barcode, "P1");
    QTest::keyClick(barcode, Qt::Key_Return);
    const auto boxes = [this] {
        return QStringList{find<QLineEdit>("pricetxt")->text(), find<QLineEdit>("discounttxt")->text(),
                           find<QLineEdit>("amounttxt")->text(), find<QLabel>("PriceLab")->text(),
                           find<QLabel>("amountlab")->text(), find<QLabel>("amountlab1")->text()};
    };
    // In order: charged price, discount, quantity, list price, stock and sold. A looked-up article
    // starts at its full list price with discount 1 and quantity 1.
    EXPECT_EQ(boxes(), (QStringList{"120.00", "1", "1", "￥120.00", "最大库存：10", "已销售：0"}));

    // The two boxes drive each other through the list price: discount 0.5 gives 120 x 0.5 = 60.00,
    // and below a price of 60 gives 60 / 120 = 0.50. The price box also rewrites the typed 60 as
    // 60.00.
    typeAndLeave("discounttxt", "0.5");
    EXPECT_EQ(find<QLineEdit>("pricetxt")->text(), "60.00");
    typeAndLeave("pricetxt", "60");
    EXPECT_EQ(find<QLineEdit>("discounttxt")->text(), "0.50");
    EXPECT_EQ(find<QLineEdit>("pricetxt")->text(), "60.00");
    // The discount box filters no key; the quantity box takes digits only.
    auto* discount = find<QLineEdit>("discounttxt");
    discount->clear();
    // The keys are sent straight to the box while the focus stays in the quantity box, so "ab" is
    // never left and never used in a calculation.
    QTest::keyClicks(discount, "ab");
    EXPECT_EQ(discount->text(), "ab");
    auto* qty = find<QLineEdit>("amounttxt");
    qty->clear();
    // The point, the letter and the minus sign are all dropped, leaving 2.
    QTest::keyClicks(qty, "2.x-");
    EXPECT_EQ(qty->text(), "2");

    // Retyping the price replaces the "ab" in the discount box with 0.50 before the line is
    // confirmed.
    typeAndLeave("pricetxt", "60");
    qty->setFocus();
    QTest::keyClick(qty, Qt::Key_Return);
    // The line keeps list price 120 and charged price 60 apart; its sum uses the charged one, 60 x
    // 2 = 120.
    EXPECT_EQ(fx.main().rows("SELECT price, x_price, discount, amount1, summoneny FROM work_body"),
              (std::vector<QVariantList>{{120.0, 60.0, 0.5, 2.0, 120.0}}));
    EXPECT_EQ(find<QLabel>("SumMonenyLab")->text(), "￥120.00");
    // Confirming the line already counts its 2 pieces in amount1, although the document has been
    // neither saved nor posted.
    EXPECT_EQ(fx.main().value("SELECT amount1 FROM company_amount").toDouble(), 2.0);
}

TEST_F(WorkerFormTest, SaveAsksWritesTheRemarkAndGuardsAnUnconfirmedLine)
{
    newDocument();
    find<QLineEdit>("memotxt")->setText(QStringLiteral("张三"));
    // The barcode is set but not confirmed with Enter, so the document has a pending entry and no
    // stored line.
    find<QLineEdit>("barcodetxt")->setText("P1");
    const struct {
        const char* what;
        QList<bool> answers; // to "确定保存吗？", then to the unconfirmed line
        bool saved;
    } cases[] = {
        {"No to the question", {false}, false},
        {"back to the typed line", {true, true}, false},
        {"drop the typed line", {true, false}, true},
    };
    // The cases share one window and one document, so their order matters: the first two must
    // leave it in editing for the third to save.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool yes : c.answers) yes ? fx.messages().answerYes() : fx.messages().answerNo();
        key("toolbar", "save")->trigger();
        // One message is expected per queued answer, so the first of the last answers.size() texts
        // is the save question, also when the question about the typed line follows it.
        EXPECT_EQ(fx.messages().texts().mid(fx.messages().texts().size() - c.answers.size()).first(), "确定保存吗？");
        // The add key is enabled again only once the document is saved, which makes it the sign of
        // success here.
        EXPECT_EQ(key("toolbar", "add")->isEnabled(), c.saved);
    }
    EXPECT_EQ(fx.main().value("SELECT memo FROM work_head").toString(), "张三");
    // Answering No to the second question dropped the typed barcode, so the head is saved without
    // a line.
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM work_body").toInt(), 0);
}

TEST_F(WorkerFormTest, CriteriaFrameAndPrint)
{
    // Two unposted heads and one posted, with two sharing a date. The quote in GS'X would break a
    // query that pasted the number into its text unescaped.
    fx.main().exec("INSERT INTO work_head (table1, buydate, flag) VALUES ('GSXS00001', '2026-03-01', NULL), "
                   "('GSXS00002', '2026-03-02', '是'), ('GS''X', '2026-03-02', NULL)");
    fx.main().exec("INSERT INTO work_body (no1, barcode, m_huohao, price, x_price, amount1, summoneny) "
                   "VALUES ('2', 'P1', '外套', 120, 60, 2, 120)");
    const auto listed = [this] { return testkit::gridRows(find<QWidget>("DBGrid2")); };
    const struct {
        const char* number;
        const char* date;
        bool posted;
        int heads;
    } cases[] = {
        {"", "", false, 2}, {"", "", true, 1}, {"GS'X", "", false, 1}, {"", "2026-03-02", false, 1},
        {"", "2026/03/02", false, 0},
    };
    // Check1 chooses between posted and unposted heads, so 2026-03-02 without it lists GS'X but
    // not GSXS00002. The same day written with slashes finds nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.date);
        key("toolbar", "sql")->trigger();
        find<QComboBox>("nocom")->setEditText(QString::fromUtf8(c.number));
        find<QLineEdit>("datesqltxt")->setText(c.date);
        testkit::set(testkit::control("worker_form", "Check1"), c.posted ? "1" : "0");
        testkit::click(testkit::control("worker_form", "sqlokcmd"));
        EXPECT_EQ(listed(), c.heads);
    }

    // The posted one prints with the company's header and its date in Fax_out.
    key("toolbar", "sql")->trigger();
    // The number box is still empty from the last case, so clearing the date leaves the posted
    // flag as the only criterion and GSXS00002 as the only head listed.
    find<QLineEdit>("datesqltxt")->clear();
    testkit::set(testkit::control("worker_form", "Check1"), "1");
    testkit::click(testkit::control("worker_form", "sqlokcmd"));
    Module1& m = module1();
    // The names are set after the window was opened, so the print has to read them when it runs.
    m.gCompanyName = QStringLiteral("总公司");
    m.gCompanyTel = QStringLiteral("021-1");
    key("toolbar", "print")->trigger();
    EXPECT_EQ(fx.main().rows("SELECT table1, Company_in, Tel_in, Fax_out, Company_out IS NULL, Num, Moneny "
                             "FROM report_head"),
              (std::vector<QVariantList>{{"GSXS00002", "总公司", "021-1", "2026-03-02", 1, "2", "￥120.00"}}));
    EXPECT_TRUE(report::lastReport().text.contains("GSXS00002"));
    // A header that cannot be written is reported and nothing is printed.
    const QString before = report::lastReport().pdfFile;
    // The failure is armed only around this one print; the PDF name remembered before it shows
    // whether a new report was produced.
    fx.main().failAfter(3);
    key("toolbar", "print")->trigger();
    fx.main().failAfter(-1);
    EXPECT_TRUE(fx.messages().last().startsWith("打印数据准备失败"));
    EXPECT_EQ(report::lastReport().pdfFile, before);
}

} // namespace
