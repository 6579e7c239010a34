// The purchase window driven as a user drives it: modes, entry, posting,
// reversal, row delete and print, through the controls by object name.
#include "documents/cycg_input_form.h"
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
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace documents;

namespace {

class PurchaseWindowTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.main().exec("INSERT INTO supplier_base (name) VALUES ('甲供应商')");
        fx.main().exec("INSERT INTO supplier_base (name) VALUES ('  ')");
        fx.addArticle("A001", "衬衫", "20.00", "12.00");
        fx.addArticle("B002", "长裤", "30.00", "15.5");
        registerDocumentWindows();
        w = qobject_cast<cycg_input_form*>(testkit::openWindow("cycg_input_form"));
        ASSERT_TRUE(w);
    }
    void TearDown() override
    {
        shell::unloadAllWindows();
    }

    template <class T> T* find(const char* name) { return testkit::child<T>(w, name); }
    QAction* key(const char* bar, const char* k)
    {
        return find<QToolBar>(bar)->findChild<QAction*>(QString::fromLatin1(k));
    }
    void click(const char* bar, const char* k)
    {
        QAction* a = key(bar, k);
        ASSERT_TRUE(a->isEnabled()) << bar << "/" << k << " is disabled";
        a->trigger();
    }
    // Picks a party as a user does: choose the item, then leave the combo.
    void chooseParty(int index)
    {
        auto* combo = find<QComboBox>("Combo_id");
        combo->setFocus();
        combo->setCurrentIndex(index);
        find<QLineEdit>("barcodetxt")->setFocus();
    }
    // Types a barcode and Enter, then a quantity (and a price when given)
    // and Enter in the quantity box.
    void enterLine(const char* barcode, const char* qty, const char* price = nullptr)
    {
        auto* b = find<QLineEdit>("barcodetxt");
        b->setFocus();
        QTest::keyClicks(b, QString::fromLatin1(barcode));
        QTest::keyClick(b, Qt::Key_Return);
        if (price) {
            auto* p = find<QLineEdit>("pricetxt");
            p->clear();
            QTest::keyClicks(p, QString::fromLatin1(price));
        }
        auto* a = find<QLineEdit>("amounttxt");
        QTest::keyClicks(a, QString::fromLatin1(qty));
        QTest::keyClick(a, Qt::Key_Return);
    }
    // A new document of supplier 1 with 2 x A001 at 10 and 1 x B002 at its cost.
    void newTwoLineDocument()
    {
        fx.messages().answerYes();
        click("toolbar", "add");
        chooseParty(0);
        enterLine("A001", "2", "10");
        enterLine("B002", "1");
    }
    QString cell(const char* grid, int row, int col)
    {
        return find<QTableView>(grid)->model()->index(row, col).data().toString();
    }

    QPointer<cycg_input_form> w;
};

TEST_F(PurchaseWindowTest, EnabledStateFollowsTheThreeModes)
{
    struct Expect {
        const char* bar;
        const char* key;
        bool browse, newEntry, editEntry;
    };
    const Expect table[] = {
        {"toolbar", "save", false, true, false},     {"toolbar", "cancel", false, true, false},
        {"toolbar", "add", true, false, false},      {"toolbar", "jizhang", true, false, false},
        {"toolbar", "chonghong", true, false, false}, {"toolbar", "exit", true, false, false},
        {"Toolbar1", "del", false, true, true},      {"Toolbar2", "ok", false, true, true},
        {"Toolbar2", "exit", false, false, true},
    };
    auto check = [&](int mode) {
        for (const auto& e : table) {
            const bool want = mode == 0 ? e.browse : mode == 1 ? e.newEntry : e.editEntry;
            EXPECT_EQ(key(e.bar, e.key)->isEnabled(), want) << e.bar << "/" << e.key << " in mode " << mode;
        }
        EXPECT_EQ(find<QComboBox>("Combo_id")->isEnabled(), mode != 0);
        EXPECT_EQ(find<QTableView>("DBGrid1")->isEnabled(), mode == 0);
        EXPECT_EQ(find<QRadioButton>("Option1")->isChecked(), mode != 0);
        EXPECT_EQ(find<QRadioButton>("Option3")->isEnabled(), mode == 0);
        EXPECT_EQ(w->bEntryMode(), mode != 0);
    };
    check(0);
    EXPECT_EQ(find<QLabel>("SumMonenyLab")->text(), "￥0.00");
    EXPECT_EQ(find<QLabel>("Sumnumlab")->text(), "0");

    fx.messages().answerYes();
    click("toolbar", "add");
    check(1);
    // Collector input hides the boxes and shows the import button.
    find<QRadioButton>("Option2")->click();
    EXPECT_TRUE(find<QLineEdit>("barcodetxt")->isHidden());
    EXPECT_FALSE(find<QWidget>("pandian")->isHidden());
    find<QRadioButton>("Option1")->click();
    EXPECT_FALSE(find<QLineEdit>("barcodetxt")->isHidden());
    EXPECT_TRUE(find<QLineEdit>("barcodetxt")->isEnabled());
    EXPECT_TRUE(find<QWidget>("pandian")->isHidden());
    chooseParty(0);
    fx.messages().answerYes();
    click("toolbar", "save");
    check(0);
    click("toolbar", "edit");
    check(2);
    click("Toolbar2", "exit");
    check(0);

    // Without the reversal right button 10 stays off in browse mode.
    module1().gRightCh = false;
    click("toolbar", "edit");
    click("Toolbar2", "exit");
    EXPECT_FALSE(key("toolbar", "chonghong")->isEnabled());
}

TEST_F(PurchaseWindowTest, PurchaseEnteredPostedAndReversed)
{
    fx.messages().answerYes();
    click("toolbar", "add");
    const qint64 no1 = w->currentNo1();
    EXPECT_EQ(cell("DBGrid1", 0, 1), QStringLiteral("GSJH%1").arg(no1, 5, 10, QLatin1Char('0')));

    // The supplier list shows "id|name", "id|" for a blank name.
    auto* combo = find<QComboBox>("Combo_id");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "1|甲供应商");
    EXPECT_EQ(combo->itemText(1), "2|");
    chooseParty(0);
    EXPECT_EQ(combo->currentText(), "甲供应商"); // the name alone once stored
    EXPECT_EQ(fx.main().value("SELECT saler_id FROM cycg_head WHERE no1 = ?", {no1}).toString(), "1");

    enterLine("A001", "2", "10");
    enterLine("A001", "3", "12");
    enterLine("B002", "1");
    ASSERT_EQ(find<QTableView>("DBGrid")->model()->rowCount(), 2);
    EXPECT_EQ(cell("DBGrid", 0, 12), "5");
    EXPECT_EQ(cell("DBGrid", 0, 13), "￥56.00");
    EXPECT_EQ(cell("DBGrid", 0, 11), "￥11.20");
    EXPECT_EQ(cell("DBGrid", 1, 11), "￥15.50"); // the proposed cost price
    EXPECT_EQ(find<QLabel>("Sumnumlab")->text(), "6");
    EXPECT_EQ(find<QLabel>("SumMonenyLab")->text(), "￥71.50");

    fx.messages().answerYes();
    click("toolbar", "save");
    fx.messages().answerYes();
    click("toolbar", "jizhang");
    EXPECT_EQ(fx.messages().texts().last(), "确定要记帐吗?记帐后将不能修改！");
    EXPECT_EQ(cell("DBGrid1", 0, 0), "是");
    EXPECT_DOUBLE_EQ(fx.main().value("SELECT amountkc FROM company_amount WHERE barcode = 'A001'").toDouble(), 5);

    fx.messages().answerYes();
    click("toolbar", "chonghong");
    // The window ends in edit entry on the unposted copy.
    EXPECT_EQ(w->mode(), document_form::Mode::EditEntry);
    const auto heads = fx.main().rows("SELECT no1, table1, flag FROM cycg_head ORDER BY no1");
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(heads[1][1].toString(), cell("DBGrid1", 0, 1) + "_1");
    EXPECT_EQ(heads[1][2].toString(), "冲");
    EXPECT_EQ(w->currentNo1(), heads[2][0].toLongLong());
    EXPECT_TRUE(heads[2][2].isNull());
    EXPECT_EQ(find<QTableView>("DBGrid")->model()->rowCount(), 2);
    EXPECT_DOUBLE_EQ(fx.main().value("SELECT amountkc FROM company_amount WHERE barcode = 'A001'").toDouble(), 0);
}

TEST_F(PurchaseWindowTest, EntryBoxesFilterKeysAndRefuseAZeroQuantity)
{
    fx.messages().answerYes();
    click("toolbar", "add");
    chooseParty(0);
    auto* price = find<QLineEdit>("pricetxt");
    auto* qty = find<QLineEdit>("amounttxt");
    QTest::keyClicks(qty, "-1.5x0");
    EXPECT_EQ(qty->text(), "150");
    qty->clear();
    price->setFocus();
    QTest::keyClicks(price, "1a2.5");
    EXPECT_EQ(price->text(), "12.5");
    find<QLineEdit>("barcodetxt")->setFocus(); // leaving formats the price
    EXPECT_EQ(price->text(), "12.50");

    enterLine("A001", "0");
    EXPECT_EQ(fx.messages().last(), "数量未输！");
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM cycg_input").toInt(), 0);

    // An unknown barcode is said so, yet may be entered; its name is "unkown".
    qty->clear();
    enterLine("NOPE", "1", "3");
    EXPECT_TRUE(fx.messages().texts().contains("没有此条码的相关信息，请先输入此条码的信息"));
    EXPECT_EQ(fx.main().value("SELECT m_huohao FROM cycg_input").toString(), "unkown");
}

TEST_F(PurchaseWindowTest, UnusedSegmentColumnsAreHiddenAndCustomOnesNamed)
{
    // The window loaded with no structure has every segment column hidden,
    // and a hidden column stays hidden until the window is loaded anew.
    auto* grid = find<QTableView>("DBGrid");
    for (int c = 2; c <= 10; ++c) EXPECT_TRUE(grid->isColumnHidden(c)) << c;
    fx.setBarcodeStructure({{"barcodelen", 6}, {"sehao", 5}, {"sehaolen", 2}, {"define1", 1}, {"define1len", 1},
                            {"define1name", "面料"}});
    testkit::closeWindow("cycg_input_form");
    testkit::settle();
    w = qobject_cast<cycg_input_form*>(testkit::openWindow("cycg_input_form"));
    ASSERT_TRUE(w);
    grid = find<QTableView>("DBGrid");
    EXPECT_FALSE(grid->isColumnHidden(6)); // m_sehao
    EXPECT_FALSE(grid->isColumnHidden(8)); // m_define1
    EXPECT_EQ(grid->model()->headerData(8, Qt::Horizontal).toString(), "面料");
    for (int c : {2, 3, 4, 5, 7, 9, 10}) EXPECT_TRUE(grid->isColumnHidden(c)) << c;

    // The colour stops being used in the settings: hidden at the next activation.
    fx.main().exec("UPDATE config SET sehao = 0, sehaolen = 0");
    auto* other = new QWidget;
    other->show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    delete other;
    EXPECT_TRUE(grid->isColumnHidden(6));
}

TEST_F(PurchaseWindowTest, RowDeleteAndLoadedLineCorrection)
{
    newTwoLineDocument();

    // Double-click loads a line; the next confirmation overwrites it.
    auto* grid = find<QTableView>("DBGrid");
    grid->setCurrentIndex(grid->model()->index(0, 0));
    emit grid->doubleClicked(grid->model()->index(0, 0));
    EXPECT_TRUE(w->bLineLoaded());
    EXPECT_FALSE(find<QLineEdit>("barcodetxt")->isEnabled());
    auto* price = find<QLineEdit>("pricetxt");
    auto* qty = find<QLineEdit>("amounttxt");
    price->setText("9.50");
    qty->setText("4");
    click("Toolbar2", "ok");
    EXPECT_FALSE(w->bLineLoaded());
    EXPECT_EQ(cell("DBGrid", 0, 13), "￥38.00");

    // The right button leaves this window's code for the main window's
    // menu, whose "删行" deletes the current line and resets the code.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(module1().gPopupFormCode, 1);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    fx.messages().answerYes();
    shell::vDeleteRow();
    EXPECT_EQ(module1().gPopupFormCode, 0);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(cell("DBGrid", 0, 0), "A001");
}

TEST_F(PurchaseWindowTest, PrintRendersTheDocumentOnlyAfterAGoodFill)
{
    click("toolbar", "print");
    EXPECT_EQ(fx.messages().last(), "没有可打印的单！");

    module1().gCompanyName = QStringLiteral("本公司");
    fx.addArticle("C003", "外套", "50.00", "40.00");
    newTwoLineDocument();
    enterLine("C003", "1000");
    fx.messages().answerYes();
    click("toolbar", "save");
    report::clearLastReport();
    click("toolbar", "print");
    const report::Rendered& r = report::lastReport();
    EXPECT_TRUE(r.reportFile.endsWith("incompany.rpt"));
    const QString text = r.text;
    const QString number = cell("DBGrid1", 0, 1);
    EXPECT_TRUE(text.contains(number)) << text.toStdString();
    EXPECT_TRUE(text.contains("本公司"));
    EXPECT_TRUE(text.contains(shell::today().toString("yyyy-MM-dd")));
    // Lines in barcode order, the totals as the window shows them.
    const qsizetype a = text.indexOf("A001"), b = text.indexOf("B002"), c = text.indexOf("C003");
    EXPECT_TRUE(a >= 0 && a < b && b < c) << text.toStdString();
    EXPECT_EQ(find<QLabel>("Sumnumlab")->text(), "1,003");
    EXPECT_TRUE(text.contains("1,003"));
    EXPECT_TRUE(text.contains(find<QLabel>("SumMonenyLab")->text()));

    // A failing fill is reported and nothing is printed.
    report::clearLastReport();
    // Both: this program's own copy, then the file's table behind it.
    fx.main().exec("DROP TABLE temp.report_body");
    fx.main().exec("DROP TABLE main.report_body");
    click("toolbar", "print");
    EXPECT_TRUE(report::lastReport().reportFile.isEmpty());
    EXPECT_TRUE(fx.messages().last().startsWith("打印数据准备失败"));
}

TEST_F(PurchaseWindowTest, GuardsOfTheWindowAndPartyNameLeftUnchanged)
{
    click("toolbar", "edit");
    EXPECT_EQ(fx.messages().last(), "没有数据，不能修改！");
    fx.messages().answerYes();
    click("toolbar", "add");
    fx.messages().answerYes();
    click("toolbar", "save");
    EXPECT_EQ(fx.messages().last(), "请选择供应商");
    EXPECT_EQ(w->mode(), document_form::Mode::NewEntry);
    chooseParty(0);
    // The combo now shows the name; leaving it again keeps the stored id.
    auto* combo = find<QComboBox>("Combo_id");
    combo->setFocus();
    find<QLineEdit>("barcodetxt")->setFocus();
    EXPECT_EQ(fx.main().value("SELECT saler_id FROM cycg_head").toString(), "1");

    // Cancelling the new document leaves neither head nor lines.
    enterLine("A001", "1", "1");
    fx.messages().answerYes();
    click("toolbar", "cancel");
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM cycg_head").toInt(), 0);
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM cycg_input").toInt(), 0);
    EXPECT_EQ(w->mode(), document_form::Mode::Browse);
}

TEST_F(PurchaseWindowTest, PickerButtonOpensThePriceListPicker)
{
    fx.messages().answerYes();
    click("toolbar", "add");
    auto* star = find<QPushButton>("addbarcodecmd");
    star->click();
    EXPECT_EQ(fx.messages().last(), "供应商未选！");

    // A stand-in of the picker does what the price list's picker does.
    shell::registerWindow("addbarcode", [this] {
        auto* picker = new QWidget;
        QTimer::singleShot(0, picker, [this, picker] {
            find<QLineEdit>("barcodetxt")->setText("B002");
            QMetaObject::invokeMethod(w, "barcodetxt_LostFocus");
            picker->close();
        });
        return picker;
    });
    chooseParty(0);
    star->click();
    testkit::settle();
    EXPECT_EQ(find<QLineEdit>("pricetxt")->text(), "15.50");
    shell::unregisterWindow("addbarcode");
}

TEST_F(PurchaseWindowTest, HeadFilterShowsPostedOrUnpostedHeads)
{
    newTwoLineDocument();
    fx.messages().answerYes();
    click("toolbar", "save");
    auto* heads = find<QTableView>("DBGrid1");
    struct Case {
        const char* option;
        int rows;
        const char* quantity;
    };
    // One unposted document: "记帐" leaves the list empty and shows no lines.
    for (const Case& c : {Case{"Option4", 0, "0"}, Case{"Option5", 1, "3"}, Case{"Option3", 1, "3"}}) {
        find<QRadioButton>(c.option)->click();
        EXPECT_EQ(heads->model()->rowCount(), c.rows) << c.option;
        EXPECT_EQ(find<QLabel>("Sumnumlab")->text(), c.quantity) << c.option;
        EXPECT_EQ(find<QTableView>("DBGrid")->model()->rowCount(), c.rows ? 2 : 0) << c.option;
    }
    fx.messages().answerYes();
    click("toolbar", "jizhang");
    find<QRadioButton>("Option5")->click();
    EXPECT_EQ(heads->model()->rowCount(), 0);
    find<QRadioButton>("Option4")->click();
    EXPECT_EQ(heads->model()->rowCount(), 1);
}

TEST_F(PurchaseWindowTest, PostingFailureIsReportedAndChangesNothing)
{
    newTwoLineDocument();
    fx.messages().answerYes();
    click("toolbar", "save");
    fx.messages().answerYes();
    fx.main().failAfter(6);
    click("toolbar", "jizhang");
    fx.main().failAfter(-1);
    EXPECT_TRUE(fx.messages().last().startsWith("记帐失败，单据和库存保持不变。"));
    EXPECT_EQ(cell("DBGrid1", 0, 0), "");
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM price_table").toInt(), 0);
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM company_kc_body").toInt(), 0);
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM company_amount").toInt(), 0);
    // The user posts again once the database works.
    fx.messages().answerYes();
    click("toolbar", "jizhang");
    EXPECT_EQ(cell("DBGrid1", 0, 0), "是");
}

} // namespace
