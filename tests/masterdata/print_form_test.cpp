// Hang tags: the chooser narrows the list and fills the tag; the tag's
// barcode scans as the article's barcode; its labels move by dragging.
#include "masterdata/print_form.h"

#include "code39.h"
#include "masterdata/barcode_view.h"
#include "masterdata/print_form1.h"
#include "masterdata/windows.h"
#include "testkit/fixture.h"
#include "ui.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace masterdata;
using testkit::control;

namespace {
class PrintFormTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        registerMasterDataWindows();
        fx.addArticle("6901234567892", "衬衫", "12.00");
        fx.addArticle("6901234567893", "裤子", "9.00");
        fx.addArticle("AB12XY0000001", "外套", "12.00");
        testkit::openWindow("PrintForm");
    }
    bool click(const char* k) { return ui::click("PrintForm", "toolbar", QString::fromLatin1(k)); }
    void press(const char* button) { testkit::click(control("PrintForm", QString::fromLatin1(button))); }
    void printOk()
    {
        ASSERT_TRUE(click("print"));
        press("cmdPrintOk");
    }
    QObject* grid() { return control("PrintForm", "DBGrid1"); }
    QLabel* tagLabel(const char* name) { return ui::widget<QLabel>("PrintForm1", QString::fromLatin1(name)); }
};
} // namespace

TEST_F(PrintFormTest, QueryNarrowsTheListAndTheTagShowsTheLastRow)
{
    EXPECT_EQ(testkit::gridRows(grid()), 3);
    ASSERT_TRUE(click("sql"));
    EXPECT_FALSE(ui::key("PrintForm", "toolbar", "print")->isEnabled());
    testkit::set(control("PrintForm", "pricetxt"), "1a2 -.0");
    EXPECT_EQ(testkit::text(control("PrintForm", "pricetxt")), QStringLiteral("12.0"));
    testkit::pressKey(control("PrintForm", "pricetxt"), "Enter");
    EXPECT_EQ(testkit::gridRows(grid()), 2);
    EXPECT_TRUE(ui::key("PrintForm", "toolbar", "print")->isEnabled());

    ASSERT_TRUE(click("print"));
    testkit::set(control("PrintForm", "amounttxt"), "5");
    press("cmdPrintOk");
    EXPECT_FALSE(ui::widget("PrintForm", "Frame3")->isVisible());
    ASSERT_TRUE(PrintForm::tag());
    EXPECT_EQ(tagLabel("barcodelab")->text(), QStringLiteral("AB12XY0000001"));
    EXPECT_EQ(tagLabel("NameLab")->text(), QStringLiteral("外套"));
    EXPECT_EQ(tagLabel("PriceLab")->text(), QStringLiteral("12.00"));
    const auto* code = ui::widget<BarcodeView>("PrintForm1", "BarCodeCtrl1");
    EXPECT_EQ(code39::decode(code->symbol().modules()), QStringLiteral("*AB12XY0000001*"));

    // A query matching nothing: print only closes the frame.
    ASSERT_TRUE(click("sql"));
    testkit::set(control("PrintForm", "pricetxt"), "7");
    press("cmdok");
    EXPECT_EQ(testkit::gridRows(grid()), 0);
    testkit::closeWindow("PrintForm1");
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
    auto drag = [&](QLabel* l, Qt::MouseButton b, QPoint to) {
        QTest::mousePress(l, b, {}, QPoint(2, 2));
        QTest::mouseRelease(l, b, {}, l->mapFrom(tag, to));
    };

    // The heading does not move with the right button, Label3 does with either.
    drag(heading, Qt::RightButton, freeSpot);
    EXPECT_EQ(heading->pos(), headingHome);
    drag(grade, Qt::RightButton, freeSpot);
    EXPECT_EQ(grade->pos(), freeSpot);
    drag(heading, Qt::LeftButton, QPoint(10, 300));
    EXPECT_EQ(heading->pos(), QPoint(10, 300));
    // Dropped on another control it stays.
    drag(grade, Qt::LeftButton, tagLabel("NameLab")->geometry().center());
    EXPECT_EQ(grade->pos(), freeSpot);

    // Closing the tag and printing again shows the labels laid out afresh.
    testkit::click(control("PrintForm1", "Command1"));
    testkit::settle();
    EXPECT_FALSE(PrintForm::tag());
    printOk();
    ASSERT_TRUE(PrintForm::tag());
    EXPECT_EQ(tagLabel("Label3")->pos(), gradeHome);
    // The chooser's exit leaves the tag open.
    ASSERT_TRUE(click("exit"));
    testkit::settle();
    EXPECT_TRUE(PrintForm::tag());
}

// What the tag shows must scan: read the tag's own pixels along a line
// through the symbol and decode them. Modules of at least a pixel, the ratio
// kept and the whole symbol on the tag, for short and long barcodes.
TEST(HangTagSymbol, DrawnPixelsDecodeBackToTheBarcode)
{
    for (const char* text : {"AB123", "12345678", "6901234567892", "123456789012345678901"}) {
        SCOPED_TRACE(text);
        const QString barcode = QString::fromLatin1(text);
        PrintForm1 tag;
        tag.showArticle({barcode, QStringLiteral("衬衫"), QStringLiteral("12.00"), {}, {}});
        const auto* code = tag.findChild<BarcodeView*>(QStringLiteral("BarCodeCtrl1"));
        ASSERT_TRUE(code);
        const QImage picture = tag.grab().toImage();
        const int y = code->geometry().center().y();
        QList<bool> dark;
        for (int x = 0; x < picture.width(); ++x) dark << (qGray(picture.pixel(x, y)) < 128);
        EXPECT_EQ(code39::decode(code39::modulesFromPixels(dark)), u'*' + barcode + u'*');
        // The quiet zones stay on the tag as well.
        EXPECT_GE(dark.indexOf(true), 10);
        EXPECT_GE(picture.width() - 1 - dark.lastIndexOf(true), 10);
    }
}
