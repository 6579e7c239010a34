// Hang tags: the chooser narrows the list and fills the tag; the tag's
// barcode scans as the article's barcode; its labels move by dragging.
#include "masterdata/print_form.h"

#include "code39.h"
#include "masterdata/barcode_view.h"
#include "masterdata/windows.h"
#include "testkit/fixture.h"
#include "ui.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace masterdata;

namespace {
class PrintFormTest : public testkit::TovalinTest {
protected:
    QPointer<PrintForm> w;
    void SetUp() override
    {
        masterdata::registerMasterDataWindows();
        fx.addArticle("6901234567892", "衬衫", "12.00");
        fx.addArticle("6901234567893", "裤子", "9.00");
        fx.addArticle("AB12XY0000001", "外套", "12.00");
        w = new PrintForm;
        ui::show(w);
    }
    void TearDown() override
    {
        delete w;
        delete PrintForm::tag();
    }
    bool click(const char* k) { return ui::click(w, "toolbar", QString::fromLatin1(k)); }
    void printOk()
    {
        ASSERT_TRUE(click("print"));
        ui::find<QPushButton>(w, "cmdPrintOk")->click();
    }
    QLabel* tagLabel(const char* name) { return ui::find<QLabel>(PrintForm::tag(), QString::fromLatin1(name)); }
};
} // namespace

TEST_F(PrintFormTest, QueryNarrowsTheListAndTheTagShowsTheLastRow)
{
    EXPECT_EQ(ui::rows(w), 3);
    ASSERT_TRUE(click("sql"));
    EXPECT_FALSE(ui::key(w, "toolbar", "print")->isEnabled());
    ui::type(ui::find<QLineEdit>(w, "pricetxt"), "1a2 -.0");
    EXPECT_EQ(ui::find<QLineEdit>(w, "pricetxt")->text(), QStringLiteral("12.0"));
    ui::enter(ui::find<QLineEdit>(w, "pricetxt"));
    EXPECT_EQ(ui::rows(w), 2);
    EXPECT_TRUE(ui::key(w, "toolbar", "print")->isEnabled());

    ASSERT_TRUE(click("print"));
    ui::type(ui::find<QLineEdit>(w, "amounttxt"), "5");
    ui::find<QPushButton>(w, "cmdPrintOk")->click();
    EXPECT_FALSE(ui::find<QWidget>(w, "Frame3")->isVisible());
    ASSERT_TRUE(PrintForm::tag());
    EXPECT_EQ(tagLabel("barcodelab")->text(), QStringLiteral("AB12XY0000001"));
    EXPECT_EQ(tagLabel("NameLab")->text(), QStringLiteral("外套"));
    EXPECT_EQ(tagLabel("PriceLab")->text(), QStringLiteral("12.00"));
    const auto* code = ui::find<BarcodeView>(PrintForm::tag(), "BarCodeCtrl1");
    EXPECT_EQ(code39::decode(code->symbol().modules()), QStringLiteral("*AB12XY0000001*"));

    // A query matching nothing: print only closes the frame.
    ASSERT_TRUE(click("sql"));
    ui::type(ui::find<QLineEdit>(w, "pricetxt"), "7");
    ui::find<QPushButton>(w, "cmdok")->click();
    EXPECT_EQ(ui::rows(w), 0);
    delete PrintForm::tag();
    printOk();
    EXPECT_FALSE(PrintForm::tag());
}

TEST_F(PrintFormTest, LabelsMoveByDraggingAndComeBackInANewTag)
{
    printOk();
    ASSERT_TRUE(PrintForm::tag());
    QWidget* tag = PrintForm::tag();
    QLabel* grade = tagLabel("Label3");
    QLabel* heading = tagLabel("Label1");
    const QPoint gradeHome = grade->pos(), headingHome = heading->pos();
    const QPoint freeSpot(150, 40);
    ASSERT_EQ(tag->childAt(freeSpot), nullptr);

    // The heading does not move with the right button, Label3 does with either.
    QTest::mousePress(heading, Qt::RightButton, {}, QPoint(2, 2));
    QTest::mouseRelease(heading, Qt::RightButton, {}, heading->mapFrom(tag, freeSpot));
    EXPECT_EQ(heading->pos(), headingHome);
    QTest::mousePress(grade, Qt::RightButton, {}, QPoint(2, 2));
    QTest::mouseRelease(grade, Qt::RightButton, {}, grade->mapFrom(tag, freeSpot));
    EXPECT_EQ(grade->pos(), freeSpot);
    QTest::mousePress(heading, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(heading, Qt::LeftButton, {}, heading->mapFrom(tag, QPoint(10, 300)));
    EXPECT_EQ(heading->pos(), QPoint(10, 300));
    // Dropped on another control it stays.
    const QPoint onName = tagLabel("NameLab")->geometry().center();
    QTest::mousePress(grade, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(grade, Qt::LeftButton, {}, grade->mapFrom(tag, onName));
    EXPECT_EQ(grade->pos(), freeSpot);

    // Closing the tag and printing again shows the labels laid out afresh.
    ui::find<QPushButton>(tag, "Command1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(PrintForm::tag());
    printOk();
    ASSERT_TRUE(PrintForm::tag());
    EXPECT_EQ(tagLabel("Label3")->pos(), gradeHome);
    // The chooser's exit leaves the tag open.
    ASSERT_TRUE(click("exit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(PrintForm::tag());
}
