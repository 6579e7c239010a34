// The record view: its queries as tables of cases over a small set of sale
// lines, the custom query, the record moves and the messages.
#include "ftp_server.h"
#include "server_fixture.h"

#include "pos_transfer/hoverbutton.h"
#include "pos_transfer/mainframe.h"
#include "pos_transfer/senddatadlg.h"
#include "pos_transfer/tillvexview.h"
#include "testkit/elision.h"
#include "testkit/windows.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

using namespace postest;
using pos::CTillvexView;
using tillsim::TillSimulator;

namespace {

class ViewTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        db::Database& db = fx.product();
        const char* sales[][9] = {
            // Barcode, Date, Name, nID, Number, Price, Discount, Sum, Shop
            {"A1", "2026-12-16 10:20:00", "Shirt", "7", "1", "99", "0.9", "89.1", "0001"},
            {"B2", "2026-12-16 18:00:00", "Coat", "8", "2", "200", "1", "400", "0002"},
            {"A1", "2026-12-17 09:00:00", "Shirt", "9", "1", "99", "1", "99", "0002"},
            {"C3", "2026-12-15 00:00:00", "Hat", "7", "1", "30", "1", "30", "0002"},
        };
        for (const auto& s : sales) {
            QVariantList args;
            for (const char* v : s) args << QString::fromUtf8(v);
            db.run(QStringLiteral("INSERT INTO Sale (Barcode, \"Date\", Name, nID, Number, Price, Discount, \"Sum\", Shop) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   args);
        }
        // The VIP sales name their sale by number as text ("07" is 7).
        for (const auto& v : {QVariantList{"0001", "7", "V100"}, QVariantList{"0002", "8", ""}, QVariantList{"0002", "07", "V100"}})
            db.run(QStringLiteral("INSERT INTO Sale_VIP (Zh_No, ID, CardNo, Cent, \"Date\") VALUES (?, ?, ?, '1', '2026-12-16')"), v);
        window = std::make_unique<pos::MainFrame>(*engine);
        view = window->view();
    }
    void TearDown() override
    {
        window.reset();
        ServerTest::TearDown();
    }

    template <class T> T* control(const char* name) { return testkit::child<T>(view, name); }
    // Runs a query and waits until it has found everything.
    void query()
    {
        view->OnQuery();
        ASSERT_TRUE(waitUntil([&] { return !view->isQuerying(); }));
    }
    void customQuery()
    {
        view->OnCustomQuery();
        ASSERT_TRUE(waitUntil([&] { return !view->isQuerying(); }));
    }
    // Ticks (or unticks, with nullptr) a query box and types its value.
    void setBox(const char* box, const char* edit, const char* value)
    {
        auto* b = control<QCheckBox>(box);
        if (b->isChecked() != (value != nullptr)) b->click();
        if (value) control<QLineEdit>(edit)->setText(QString::fromUtf8(value));
    }
    // 流水号 and 分店号 of every grid row.
    QStringList listed() const
    {
        QStringList out;
        for (int r = 1; r < view->gridRows(); ++r) out << view->cell(r, 2) + u'@' + view->cell(r, 1);
        return out;
    }
    QStringList shownTexts()
    {
        QStringList out;
        for (const auto& s : fx.messages().shown()) out << s.text;
        return out;
    }

    std::unique_ptr<pos::MainFrame> window;
    CTillvexView* view = nullptr;
};

TEST_F(ViewTest, QueriesListTheLinesTheTickedBoxesAsk)
{
    struct Case {
        const char* name;
        bool vip;
        const char *barcode, *itemName, *shop, *date, *card; // nullptr: not ticked
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"nothing ticked", false, nullptr, nullptr, nullptr, nullptr, nullptr, {"7@0001", "8@0002", "9@0002", "7@0002"}},
        {"barcode ticked but empty", false, "", nullptr, nullptr, nullptr, nullptr, {"7@0001", "8@0002", "9@0002", "7@0002"}},
        {"barcode", false, "A1", nullptr, nullptr, nullptr, nullptr, {"7@0001", "9@0002"}},
        {"a day, lines stored with a time", false, nullptr, nullptr, nullptr, "2026-12-16", nullptr, {"7@0001", "8@0002"}},
        {"shop and name", false, nullptr, "Shirt", "0002", nullptr, nullptr, {"9@0002"}},
        {"nothing found", false, "ZZ", nullptr, nullptr, nullptr, nullptr, {}},
        {"VIP, nothing ticked", true, nullptr, nullptr, nullptr, nullptr, nullptr, {"7@0001", "8@0002", "7@0002"}},
        {"VIP, card ticked but empty", true, nullptr, nullptr, nullptr, nullptr, "", {"8@0002"}},
        {"VIP, card", true, nullptr, nullptr, nullptr, nullptr, "V100", {"7@0001", "7@0002"}},
        {"VIP, the shop filters the VIP sales", true, nullptr, nullptr, "0002", nullptr, nullptr, {"8@0002", "7@0002"}},
        {"VIP, card and day", true, nullptr, nullptr, nullptr, "2026-12-15", "V100", {"7@0002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control<QRadioButton>(c.vip ? "id1035" : "id1034")->click();
        setBox("id1013", "id1017", c.barcode);
        setBox("id1014", "id1018", c.itemName);
        setBox("id1015", "id1019", c.shop);
        setBox("id1016", "id1020", c.date);
        if (c.vip) setBox("id1036", "id1037", c.card);
        query();
        EXPECT_EQ(listed(), c.expected);
        EXPECT_EQ(view->countText(), QStringLiteral("共有记录：%1条").arg(c.expected.size()));
        // The current line is the first one found, or none.
        EXPECT_EQ(control<QLineEdit>("id1006")->text(), c.expected.isEmpty() ? QString() : c.expected[0].section(u'@', 0, 0));
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(view->cell(1, 9).count(u'/'), 2); // "2026/12/16"
        }
    }
    EXPECT_TRUE(fx.messages().shown().empty());
}

TEST_F(ViewTest, CustomConditionsAndRefusedInput)
{
    const qlonglong sales = count(QStringLiteral("Sale"));
    const QStringList all = {"7@0001", "8@0002", "7@0002"}; // every VIP sale's line
    struct Case {
        const char* name;
        const char* date;              // a query by this day, else
        std::optional<QString> custom; // a custom condition (nullopt: Cancel)
        QStringList expected;          // the grid afterwards
        bool message;
    };
    const std::vector<Case> cases = {
        {"a date that is no date", "16.13.2026x", {}, all, true},
        {"custom condition", nullptr, QStringLiteral("Shop='0001'"), {"7@0001"}, false},
        {"custom condition, Cancel", nullptr, std::nullopt, all, false},
        {"two statements", nullptr, QStringLiteral("1=1; DELETE FROM Sale"), all, true},
        {"a condition the database rejects", nullptr, QStringLiteral("NoSuchColumn = 1"), all, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the full list in VIP销售: the custom query goes back to 销售记录.
        control<QRadioButton>("id1035")->click();
        query();
        ASSERT_EQ(view->gridRows(), 4);
        const std::size_t before = fx.messages().shown().size();
        if (c.date) {
            setBox("id1016", "id1020", c.date);
            query();
            setBox("id1016", "id1020", nullptr);
        } else {
            view->setConditionSource([&] { return c.custom; });
            customQuery();
            EXPECT_EQ(view->currentTable(), CTillvexView::Sales);
            EXPECT_TRUE(control<QRadioButton>("id1034")->isChecked());
        }
        EXPECT_EQ(listed(), c.expected);
        EXPECT_EQ(view->countText(), QStringLiteral("共有记录：%1条").arg(view->gridRows() - 1));
        EXPECT_EQ(fx.messages().shown().size(), before + (c.message ? 1 : 0));
        EXPECT_EQ(count(QStringLiteral("Sale")), sales);
    }
}

// A heavy condition runs beside the servers: a till's records are read and
// stored while it runs, Escape ends it at once, and the grid keeps what it
// showed. The next query finds the records stored meanwhile.
TEST_F(ViewTest, ACustomQueryRunsWhileRecordsArriveAndEscapeEndsIt)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    query();
    const QStringList before = listed();
    ASSERT_EQ(before.size(), 4);
    // A count over a hundred billion generated numbers: hours of work.
    view->setConditionSource([] {
        return std::optional<QString>(QStringLiteral("(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                                     "WHERE x < 100000000000) SELECT count(*) FROM c) > 0"));
    });
    view->OnCustomQuery();
    ASSERT_TRUE(view->isQuerying());

    TillSimulator till;
    ASSERT_TRUE(connectTill(till, port2(), engine->server2()));
    ASSERT_TRUE(till.sendRaw(TillSimulator::saleStream(300, "0009")));
    EXPECT_TRUE(waitStored(300));
    EXPECT_TRUE(view->isQuerying());

    QElapsedTimer clock;
    clock.start();
    view->grid()->setFocus();
    QTest::keyClick(view->grid(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !view->isQuerying(); }, 2000));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(view->countText(), QStringLiteral("共有记录：4条"));
    EXPECT_TRUE(fx.messages().shown().empty());

    view->setConditionSource([] { return std::optional<QString>(QStringLiteral("Shop = '0009'")); });
    customQuery();
    EXPECT_EQ(view->countText(), QStringLiteral("共有记录：300条"));
}

// The grid's model reads the lines it shows by ID, a page at a time, and
// keeps a bounded number of pages: rows come right across pages, after
// IDs are appended to a page it read while short, after pages were let go,
// in the order found (an ID may stand twice), and a line deleted since
// shows empty.
TEST_F(ViewTest, TheGridReadsTheLinesItShowsByIdAPageAtATime)
{
    constexpr int kPage = pos::SaleGridModel::kPage;
    const int many = kPage * int(pos::SaleGridModel::kPagesKept) + 3 * kPage;
    fx.product().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                     "INSERT INTO Sale (nID, Shop) SELECT 1000 + i, 'P' FROM n"),
                      {many});
    std::vector<qint64> ids;
    for (const QVariantList& r : fx.product().rows(QStringLiteral("SELECT ID FROM Sale WHERE Shop = 'P' ORDER BY ID")))
        ids.push_back(r[0].toLongLong());
    ASSERT_EQ(int(ids.size()), many);
    std::reverse(ids.begin(), ids.end());
    ids.push_back(ids.front());
    pos::SaleGridModel model;
    model.reset(fx.product().path());
    const auto serial = [&](int row) { return model.text(row, 2).toInt(); };
    model.append({ids.begin(), ids.begin() + kPage / 2});
    EXPECT_EQ(serial(kPage / 2 - 1), 1000 + many - kPage / 2 + 1);
    model.append({ids.begin() + kPage / 2, ids.end()});
    ASSERT_EQ(model.rowCount(), many + 1);
    for (int row = 0; row < many; ++row)
        if (serial(row) != 1000 + many - row) FAIL() << "row " << row << " shows " << serial(row);
    EXPECT_EQ(serial(many), 1000 + many);
    EXPECT_EQ(serial(0), 1000 + many); // read again after it was let go
    // Page 1 was let go while the later pages were read.
    fx.product().exec(QStringLiteral("DELETE FROM Sale WHERE ID = ?"), {ids[kPage + 5]});
    EXPECT_EQ(model.text(kPage + 5, 1), QString());
    EXPECT_EQ(model.text(kPage + 6, 1), QStringLiteral("P"));
}

TEST_F(ViewTest, RecordMovesFollowTheGridAndTheTableSwitchEmptiesIt)
{
    auto enabled = [&] {
        QString out;
        for (const char* key : {"recordFirst", "recordPrev", "recordNext", "recordLast"})
            out += window->command(QLatin1String(key))->isEnabled() ? u'1' : u'0';
        return out;
    };
    EXPECT_EQ(enabled(), QStringLiteral("0000"));
    query();
    EXPECT_EQ(view->gridRow(), 1);
    const struct {
        const char* command;
        int row;
        const char* enabled;
        const char* serial; // 流水号 shown
    } steps[] = {
        {"recordNext", 2, "1111", "8"}, {"recordLast", 4, "1100", "7"}, {"recordNext", 4, "1100", "7"},
        {"recordPrev", 3, "1111", "9"}, {"recordFirst", 1, "0011", "7"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.command);
        window->command(QLatin1String(s.command))->trigger();
        EXPECT_EQ(view->gridRow(), s.row);
        EXPECT_EQ(enabled(), QLatin1String(s.enabled));
        EXPECT_EQ(control<QLineEdit>("id1006")->text(), QLatin1String(s.serial));
    }
    control<QRadioButton>("id1034")->click(); // already current: nothing changes
    EXPECT_EQ(view->gridRows(), 5);
    control<QRadioButton>("id1035")->click();
    EXPECT_EQ(view->gridRows(), 1);
    EXPECT_TRUE(control<QCheckBox>("id1036")->isEnabled());
    EXPECT_EQ(view->countText(), QStringLiteral("共有记录：0条"));
    EXPECT_EQ(control<QLineEdit>("id1006")->text(), QStringLiteral("7")); // the current line stays
    control<QRadioButton>("id1034")->click();
    EXPECT_FALSE(control<QCheckBox>("id1036")->isEnabled());
    EXPECT_EQ(enabled(), QStringLiteral("0000"));
}

// The current line's boxes show each value from its start, at 1,024 x 768,
// and whole in a box as wide as its grid column shows it: a 13-digit
// barcode, four- and five-figure amounts, a long name. A name longer than
// its box can grow to keeps the form on the screen and shows its start.
TEST_F(ViewTest, TheCurrentLineBoxesShowTheirValuesWholeFromTheStart)
{
    const struct {
        const char* name;
        QString itemName;
        bool nameWhole;
    } cases[] = {
        {"an 11-character name", QStringLiteral("羊毛呢子长大衣（加大）"), true},
        {"a 40-character name", QString(QStringLiteral("羊毛呢子长大衣（加大）")).repeated(4).left(40), false},
    };
    window->resize(1024, 768);
    window->show();
    setBox("id1015", "id1019", "0003");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.product().exec(QStringLiteral("DELETE FROM Sale WHERE Shop = '0003'"));
        fx.product().run(QStringLiteral("INSERT INTO Sale (Barcode, \"Date\", Name, nID, Number, Price, Discount, \"Sum\", "
                                        "Shop) VALUES ('6901234567890', '2026-12-16 12:00:00', ?, 123456, '12', "
                                        "'1160.00', '1', '13920.00', '0003')"),
                         {c.itemName});
        query();
        testkit::settle();
        ASSERT_EQ(view->gridRow(), 1);
        EXPECT_EQ(window->width(), 1024);
        const struct {
            const char* box;
            int column;
        } boxes[] = {{"id1006", 2}, {"id1007", 4}, {"id1008", 6}, {"id1009", 3}, {"id1010", 5}, {"id1011", 8}, {"id1012", 9}};
        for (const auto& b : boxes) {
            auto* box = control<QLineEdit>(b.box);
            SCOPED_TRACE(b.box);
            EXPECT_EQ(box->text(), view->cell(1, b.column));
            EXPECT_FALSE(box->text().isEmpty());
            EXPECT_EQ(box->cursorPosition(), 0); // where the box shows from
            // A line edit draws its text inside its frame and 2 px either side.
            const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
            if (b.column != 4 || c.nameWhole) {
                EXPECT_LE(testkit::textWidth(box->font(), box->text()) + 2 * (frame + 2), box->width())
                    << box->text().toStdString();
            }
        }
        // TOVALIN_SHOTS=DIR keeps the pictures, to be looked at.
        if (const QString dir = qEnvironmentVariable("TOVALIN_SHOTS"); !dir.isEmpty())
            window->grab().save(dir + QStringLiteral("/tillvex-current-line-%1.png").arg(c.itemName.size()));
    }
}

TEST_F(ViewTest, AddressTransferAndAssistantCommands)
{
    window->command(QStringLiteral("sendData"))->trigger();
    window->command(QStringLiteral("showAddress"))->trigger();
    EXPECT_EQ(shownTexts(), (QStringList{"网络忙!\n请过会儿再试!", "本地IP地址上传还没成功!"}));
    EXPECT_FALSE(view->sendDialog()->isVisible());

    ftptest::ScriptedFtpServer ftp("till", "pw");
    writeIni(fx.programFolder(), fx.product().path(),
             QStringLiteral("[PROXY]\nProxyServer=127.0.0.1:%1\nDirectory=a.bin\nUserName=till\nPassword=pw\n").arg(ftp.port()));
    engine->publisher().setAddressSource([] { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.0.2.10"))}; });
    ASSERT_TRUE(engine->publisher().PublishServerAddress());
    auto* address = control<pos::CHoverBitmapButton>("id1000");
    EXPECT_FALSE(address->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return address->isEnabled(); }, 3000)); // the view's timer
    address->click();
    EXPECT_EQ(shownTexts().last(), QStringLiteral("上传的IP地址为：\n\t192.0.2.10"));
    window->command(QStringLiteral("sendData"))->trigger();
    pos::CSendDataDlg* dialog = view->sendDialog();
    EXPECT_TRUE(dialog->isVisible());
    dialog->hide();
    window->command(QStringLiteral("sendData"))->trigger();
    EXPECT_EQ(view->sendDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());

    QAction* agentCommand = window->command(QStringLiteral("showAgent"));
    EXPECT_EQ(agentCommand->text(), QStringLiteral("显示助手"));
    agentCommand->trigger();
    ASSERT_NE(view->assistant(), nullptr);
    EXPECT_EQ(agentCommand->text(), QStringLiteral("隐藏助手"));
    query();
    EXPECT_EQ(view->assistant()->animation(), QStringLiteral("search"));
    // The character's file name and the animation's are no words for the clerk.
    for (const QLabel* label : view->assistant()->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << label->text().toStdString();
    agentCommand->trigger();
    EXPECT_EQ(agentCommand->text(), QStringLiteral("显示助手"));
    EXPECT_FALSE(view->assistant()->isVisible());
}

} // namespace
