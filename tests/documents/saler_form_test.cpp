// The distributor delivery window driven as a user drives it: the price
// and discount boxes against the list price and the search frame's two
// buttons.
#include "documents/documentwindows.h"
#include "platform/db/database.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QPushButton>

using namespace documents;

namespace {

const QString kWindow = QStringLiteral("saler_form");

// Seeds one distributor, one article and its company stock, but opens no window: each test opens
// it itself, so the search test can insert its documents first.
class SalerFormTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.main().exec("INSERT INTO saler_base (saler_id, name, tele, address) VALUES (7, '甲经销商', '021-7', '北路7号')");
        // The first figure, 120, is the list price that the price and discount cases below are
        // worked out from.
        fx.addArticle("D2", "长裤", "120.00", "60.00");
        fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) "
                       "VALUES ('0', 'D2', 60, 10, 600)");
        registerDocumentWindows();
    }
    void TearDown() override { shell::unloadAllWindows(); }

    QObject* control(const QString& window, const char* name) { return testkit::control(window, name); }
};

TEST_F(SalerFormTest, PriceAndDiscountBoxesFollowTheListPrice)
{
    QWidget* w = testkit::openWindow(kWindow);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "经销商进货");
    EXPECT_EQ(qobject_cast<QPushButton*>(control(kWindow, "cmdpandian"))->text(), "数据导入");
    fx.messages().answerYes();
    testkit::click(testkit::toolbarKey(kWindow, "toolbar", "add"));
    testkit::set(control(kWindow, "Combo_id"), "7|甲经销商");
    // The box takes number and name joined by a bar, and the head keeps only the 7. It is stored
    // without the save key having been pressed.
    EXPECT_EQ(fx.main().value("SELECT table1 || '/' || id FROM saler_head").toString(), "JXSJH00001/7");

    testkit::set(control(kWindow, "barcodetxt"), "D2");
    EXPECT_EQ(testkit::text(control(kWindow, "amountlab")), "公司库存：10");
    const struct {
        const char* box;
        const char* typed;
        const char* other;
        const char* otherShows;
        const char* boxShows;
    } cases[] = {{"discounttxt", "0.85", "pricetxt", "102.00", "0.85"},
                 {"pricetxt", "90", "discounttxt", "0.75", "90.00"}};
    for (const auto& c : cases) {
        testkit::set(control(kWindow, c.box), c.typed);
        EXPECT_EQ(testkit::text(control(kWindow, c.other)), c.otherShows) << c.box;
        EXPECT_EQ(testkit::text(control(kWindow, c.box)), c.boxShows) << c.box;
    }
}

TEST_F(SalerFormTest, SearchFrameKeepsItsTextsOnCancelAndClearsThemOnSearch)
{
    // Both documents belong to distributor 7, so only the number tells them apart in the search.
    fx.main().exec("INSERT INTO saler_head (table1, buydate, id, flag) VALUES ('JXSJH00001', '2026-03-01', '7', '是'), "
                   "('JXSJH00002', '2026-03-02', '7', NULL)");
    ASSERT_TRUE(testkit::openWindow(kWindow));
    auto key = [&](const char* k) { return testkit::toolbarKey(kWindow, "toolbar", k); };
    // Cancel comes first: both documents still being listed shows that the typed texts were not
    // applied. The search then narrows the grid to one row, and its emptied boxes leave just the
    // slash that joins them.
    const struct {
        const char* button;
        const char* textsAfter;
        int rows;
    } cases[] = {{"sqlcancelcmd", "JXSJH00001/甲", 2}, {"sqlokcmd", "/", 1}};
    for (const auto& c : cases) {
        testkit::click(key("sql"));
        testkit::set(control(kWindow, "nocom"), "JXSJH00001");
        testkit::set(control(kWindow, "salercom"), "甲");
        testkit::set(control(kWindow, "Check1"), "1");
        testkit::click(control(kWindow, c.button));
        EXPECT_EQ(testkit::text(control(kWindow, "nocom")) + "/" + testkit::text(control(kWindow, "salercom")),
                  c.textsAfter)
            << c.button;
        // Unlike the two texts, the check box is reset by both buttons.
        EXPECT_EQ(testkit::text(control(kWindow, "Check1")), "") << c.button;
        EXPECT_EQ(testkit::gridRows(control(kWindow, "DBGrid1")), c.rows) << c.button;
    }
}

} // namespace
