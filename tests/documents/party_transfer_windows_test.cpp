// What the counter transfer and the distributor transfer windows share, as
// one table over the two: a line refused for its two parties sends the
// clerk to the receiving box.
#include "documents/documentwindows.h"
#include "platform/db/database.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

using namespace documents;

namespace {

struct TransferWindow {
    const char* window;
    const char *base, *key, *stock, *counters; // the parties' table and key, their stock and counters
    const char* refusal;
};
void PrintTo(const TransferWindow& t, std::ostream* os) { *os << t.window; }

const TransferWindow kWindows[] = {
    {"zhuangui_diaohuo", "zhuangui_base", "zhuangui_id", "zhuangui_kc_body", "zhuangui_amount", "不能在同专柜调货！"},
    {"saler_diaohuo", "saler_base", "saler_id", "saler_kc_body", "saler_amount", "不能在同经销商调货！"},
};

class PartyTransferWindowTest : public testkit::TovalinTest, public ::testing::WithParamInterface<TransferWindow> {
protected:
    const TransferWindow& t = GetParam();

    // Parties 1 (甲, holding 10 of article A) and 2 (乙), and a new document.
    void SetUp() override
    {
        fx.main().exec(QStringLiteral("INSERT INTO %1 (%2, name) VALUES (1, '甲'), (2, '乙')").arg(t.base, t.key));
        fx.addArticle("A", "外套", "100.00", "40.00");
        fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                      "VALUES ('0', 'A', '1', 100, 10, 1000)")
                           .arg(t.stock));
        fx.main().exec(
            QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES ('A', '1', 10, 0)").arg(t.counters));
        registerDocumentWindows();
        ASSERT_TRUE(testkit::openWindow(t.window));
        fx.messages().answerYes();
        testkit::click(testkit::toolbarKey(t.window, "toolbar", "add"));
    }
    void TearDown() override { shell::unloadAllWindows(); }

    QObject* control(const char* name) { return testkit::control(t.window, name); }
};

// The boxes list the parties, so the one pair a clerk can confirm and be
// refused for is the same party in both.
TEST_P(PartyTransferWindowTest, TheSamePartyTwiceSendsTheFocusToTheReceivingBox)
{
    testkit::set(control("idname1"), "甲");
    testkit::set(control("idname2"), "甲");
    testkit::set(control("barcodetxt"), "A");
    testkit::pressKey(control("barcodetxt"), "Enter");
    testkit::set(control("amounttxt"), "1");
    fx.messages().clear();
    testkit::click(testkit::toolbarKey(t.window, "Toolbar2", "ok"));
    EXPECT_EQ(fx.messages().last(), t.refusal);
    EXPECT_EQ(testkit::focusName(control("idname2")), "idname2");
    EXPECT_EQ(fx.main().value(QStringLiteral("SELECT count(*) FROM %1_body").arg(t.window)).toInt(), 0);
}

// Sent to the receiving box by the same-party refusal, the clerk chooses
// the other party there: the line typed before stays, and 确定 stores it
// once, to him, however often it is pressed. Choosing the other sender
// instead takes the line with the figures it was typed against, and 确定
// then says what is missing; the same party chosen again is refused again;
// 放弃 takes the document, the typed line unstored.
TEST_P(PartyTransferWindowTest, AfterTheSamePartyRefusalTheLineIsStoredOnceOrItsWantTold)
{
    const struct {
        const char* box; // "" for 放弃
        const char* party;
        QString barcodeThen;
        QString stored; // barcode|sender|receiver|quantity, "" for nothing
    } cases[] = {
        {"idname2", "乙", "A", "A|1|2|2"},
        {"idname1", "乙", "", ""},
        {"idname2", "甲", "A", ""},
        {"", "", "", ""}, // last: the document goes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.party);
        fx.main().exec(QStringLiteral("DELETE FROM %1_body").arg(t.window));
        testkit::set(control("idname1"), "甲");
        testkit::set(control("idname2"), "甲");
        testkit::set(control("barcodetxt"), "A");
        testkit::pressKey(control("barcodetxt"), "Enter");
        testkit::set(control("amounttxt"), "2");
        testkit::click(testkit::toolbarKey(t.window, "Toolbar2", "ok"));
        ASSERT_EQ(fx.messages().last(), t.refusal);
        if (*c.box) {
            testkit::set(control(c.box), c.party);
        } else {
            fx.messages().answerYes();
            testkit::click(testkit::toolbarKey(t.window, "toolbar", "cancel"));
            EXPECT_EQ(fx.main().value(QStringLiteral("SELECT count(*) FROM %1_head").arg(t.window)).toInt(), 0);
            EXPECT_FALSE(testkit::isEnabled(testkit::toolbarKey(t.window, "Toolbar2", "ok")));
        }
        EXPECT_EQ(testkit::text(control("barcodetxt")).toStdString(), c.barcodeThen.toStdString());
        for (int press = 1; press <= 2 && *c.box; ++press) {
            SCOPED_TRACE(press);
            fx.messages().clear();
            fx.messages().answerYes();
            testkit::click(testkit::toolbarKey(t.window, "Toolbar2", "ok"));
            const QString stored =
                fx.main()
                    .value(QStringLiteral("SELECT group_concat(barcode || '|' || idname || '|' || idname1 || '|' || printf('%g', amount1)) "
                                          "FROM %1_body")
                               .arg(t.window))
                    .toString();
            EXPECT_EQ(stored.toStdString(), c.stored.toStdString());
            // Nothing stored by an enabled 确定 is told; the second press
            // after a stored line finds the boxes empty and says so.
            if (c.stored.isEmpty() || press == 2) EXPECT_FALSE(fx.messages().texts().isEmpty()) << "确定 said nothing";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothTransfers, PartyTransferWindowTest, ::testing::ValuesIn(kWindows));

} // namespace
