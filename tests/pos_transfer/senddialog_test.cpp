// The send-data dialog with tills on loopback: what reaches which shop, and
// how the shop list follows the first server's connections.
#include "server_fixture.h"

#include "pos_transfer/senddatadlg.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTreeWidget>

using namespace postest;
using tillsim::TillSimulator;

namespace {

class SendDialogTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        db::Database& db = fx.product();
        db.run(QStringLiteral("INSERT INTO Bar_Temp (Barcode, Name, Price, Discount) VALUES ('A1', 'Shirt', '99', '0.9')"));
        db.run(QStringLiteral("INSERT INTO Bar_Temp (Barcode, Name, Price, Discount) VALUES ('B2', '外套', '200', '1')"));
        pos::approvePriceRecords(db); // as the 传输 does
        db.run(QStringLiteral("INSERT INTO Buy_VIP (CardNo, Cent, Discount, \"Date\") VALUES ('V100', '10', 0.95, '2026-12-16')"));
        dialog = std::make_unique<pos::CSendDataDlg>(*engine);
        dialog->setTickInterval(0); // ticks by hand
        dialog->show();
    }
    void TearDown() override
    {
        dialog.reset();
        ServerTest::TearDown();
    }
    // Connects a till to server 1 and says hello; waits for its row.
    void join(TillSimulator& till, const char* name)
    {
        const int rows = shopRows();
        ASSERT_TRUE(connectTill(till, port1(), engine->server1()));
        ASSERT_TRUE(till.sendFrame(TillSimulator::hello(name)));
        ASSERT_TRUE(waitUntil([&] { return shopRows() == rows + 1; }));
    }
    int shopRows() const { return dialog->shopList()->topLevelItemCount(); }
    void tick(int row) { dialog->shopList()->topLevelItem(row)->setCheckState(0, Qt::Checked); }
    // Payloads the till has received so far (waits a little for them).
    std::vector<std::string> received(TillSimulator& till, std::size_t atLeast = 0)
    {
        std::vector<std::string> all;
        waitUntil([&] {
            for (auto& p : till.takeReceived()) all.push_back(p);
            return all.size() >= atLeast;
        }, atLeast ? 3000 : 100);
        return all;
    }

    std::unique_ptr<pos::CSendDataDlg> dialog;
};

TEST_F(SendDialogTest, RecordsGoToTheTickedShopsOnlyOneATick)
{
    TillSimulator t1, t2, other;
    join(t1, "Shop1");
    join(t2, "Shop2");
    // A till of the second port says hello too: no row.
    ASSERT_TRUE(connectTill(other, port2(), engine->server2()));
    ASSERT_TRUE(other.sendFrame(TillSimulator::hello("Other")));
    pump(100);
    ASSERT_EQ(shopRows(), 2);
    EXPECT_EQ(dialog->shopList()->topLevelItem(0)->text(1), QStringLiteral("Shop1"));
    EXPECT_EQ(dialog->shopList()->topLevelItem(0)->text(2), QStringLiteral("127.0.0.1"));

    dialog->OnPriceTable();
    tick(0);
    dialog->OnSend();
    EXPECT_TRUE(dialog->isSending());
    EXPECT_TRUE(dialog->isExpanded());
    dialog->OnTimer();
    EXPECT_EQ(received(t1, 1), std::vector<std::string>{"11;A1;Shirt;99;0.9;"}); // a frame of length 19
    dialog->OnTimer();
    dialog->OnTimer(); // past the last row: nothing more
    const auto second = received(t1, 1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(QString(QStringDecoder("GB18030").decode(QByteArray::fromStdString(second[0]))), QStringLiteral("11;B2;外套;200;1;"));
    EXPECT_TRUE(received(t2).empty());

    // Stop and start: the table is read again from its first row; the VIP
    // table sends the discount with six decimals.
    dialog->OnSend();
    EXPECT_FALSE(dialog->isExpanded());
    dialog->OnSend();
    dialog->OnTimer();
    EXPECT_EQ(received(t1, 1), std::vector<std::string>{"11;A1;Shirt;99;0.9;"});
    dialog->OnVipTable();
    dialog->OnTimer();
    EXPECT_EQ(received(t1, 1), std::vector<std::string>{"12;V100;10;0.950000;2026-12-16;"});
    EXPECT_GE(dialog->logList()->count(), 5);

    // 刷新 loses the ticks: nothing is queued or sent until a tick.
    dialog->OnRefreshShops();
    dialog->OnPriceTable();
    dialog->OnTimer();
    EXPECT_TRUE(received(t1).empty());
    EXPECT_EQ(dialog->queued(), 0u);

    // 关闭 while sending, Cancel: sending goes on.
    fx.messages().answer(msgbox::Answer::Cancel);
    dialog->OnOK();
    EXPECT_TRUE(dialog->isSending());
    EXPECT_TRUE(dialog->isVisible());
    fx.messages().answer(msgbox::Answer::Ok);
    dialog->OnOK();
    EXPECT_FALSE(dialog->isSending());
    EXPECT_FALSE(dialog->isVisible());
}

// The tills get the price records as the last 传输 approved them, whichever
// program pressed it; records changed after it (another program's query,
// an edit without a new 传输) go to no till, and the log says why.
TEST_F(SendDialogTest, PriceRecordsGoOnlyAsTheLastTransferApprovedThem)
{
    db::Database& db = fx.product();
    const auto anotherQuery = [&] {
        db.run(QStringLiteral("DELETE FROM Bar_Temp"));
        db.run(QStringLiteral("INSERT INTO Bar_Temp (Barcode, Name, Price, Discount) VALUES ('D1', '长裤', '80', '1')"));
    };
    // A read that fails is told by its cause; SQLite's text goes to the log file alone.
    const QString unread = pos::CSendDataDlg::notReadText() + db::kIncompleteLine;
    const struct {
        const char* name;
        std::function<void()> afterTransfer;
        QStringList sent;
        QString told = pos::CSendDataDlg::notApprovedText();
    } cases[] = {
        {"unchanged", [] {}, {"11;A1;Shirt;99;0.9;", "11;B2;外套;200;1;"}, {}},
        {"another program's query replaced them", anotherQuery, {}},
        {"a query that found nothing emptied them", [&] { db.run(QStringLiteral("DELETE FROM Bar_Temp")); }, {}},
        {"a discount changed without a new 传输",
         [&] { db.run(QStringLiteral("UPDATE Bar_Temp SET Discount = '0.5' WHERE Barcode = 'B2'")); }, {}},
        {"another program's query and its 传输",
         [&] {
             anotherQuery();
             pos::approvePriceRecords(db);
         },
         {"11;D1;长裤;80;1;"},
         {}},
        {"their table is gone", [&] { db.run(QStringLiteral("ALTER TABLE Bar_Temp RENAME TO Bar_Gone")); }, {}, unread},
    };
    TillSimulator till;
    join(till, "Shop1");
    tick(0);
    dialog->OnPriceTable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (db.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Bar_Gone'")).toInt())
            db.run(QStringLiteral("ALTER TABLE Bar_Gone RENAME TO Bar_Temp"));
        db.run(QStringLiteral("DELETE FROM Bar_Temp"));
        db.run(QStringLiteral("INSERT INTO Bar_Temp (Barcode, Name, Price, Discount) VALUES ('A1', 'Shirt', '99', '0.9'), "
                              "('B2', '外套', '200', '1')"));
        pos::approvePriceRecords(db);
        c.afterTransfer();
        dialog->logList()->clear();
        dialog->OnSend();
        for (int i = 0; i < 3; ++i) dialog->OnTimer();
        QStringList sent;
        for (const std::string& p : received(till, std::size_t(c.sent.size())))
            sent << QStringDecoder("GB18030").decode(QByteArray::fromStdString(p));
        EXPECT_EQ(sent, c.sent);
        // The log names each record sent, and the refusal.
        QStringList log;
        for (int i = 0; i < dialog->logList()->count(); ++i) log << dialog->logList()->item(i)->text().section(u'>', 1);
        EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^11;"))), c.sent);
        EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^价格表未发送|^要发送的资料"))),
                  c.told.isEmpty() ? QStringList() : QStringList{c.told});
        EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("no such table"))) << log.join(u'\n').toStdString();
        dialog->OnSend();
    }
    QFile file(pos::LogFile::fileFor(fx.programFolder(), QStringLiteral("JRQLOG/JRQ"), QDate::currentDate()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(unread + QStringLiteral(" (no such table"))) << "the technical text is logged";
}

TEST_F(SendDialogTest, MessagesWithoutShopsOrTicks)
{
    dialog->OnSend();
    EXPECT_FALSE(dialog->isSending());
    TillSimulator t1;
    join(t1, "Shop1");
    dialog->OnSend();
    EXPECT_TRUE(dialog->isSending()); // on, waiting for a tick
    std::vector<QString> texts;
    for (const auto& s : fx.messages().shown()) texts.push_back(s.text);
    EXPECT_EQ(texts, (std::vector<QString>{"当前无客户机联接上!", "请选择客户机!"}));
    // A connection without a hello gets no row (an accept adds none).
    TillSimulator quiet;
    ASSERT_TRUE(connectTill(quiet, port1(), engine->server1()));
    pump(100);
    EXPECT_EQ(shopRows(), 1);
}

TEST_F(SendDialogTest, AShopThatGoesOrStopsReadingIsDroppedAndTheOthersGetEveryRecordOnce)
{
    // Enough long records that a till that stops reading fills every buffer.
    db::Database& db = fx.product();
    db.run(QStringLiteral("DELETE FROM Bar_Temp"));
    const QString longName(40, u'N');
    db::Transaction tx(db);
    for (int i = 0; i < 6000; ++i)
        db.run(QStringLiteral("INSERT INTO Bar_Temp (Barcode, Name, Price, Discount) VALUES (?, ?, '1', '1')"),
               {QStringLiteral("B%1").arg(i, 40, 10, QLatin1Char('0')), longName});
    pos::approvePriceRecords(db);
    tx.commit();

    TillSimulator leaving, reader, stuck;
    join(leaving, "Leaving");
    join(reader, "Reader");
    join(stuck, "Stuck");
    dialog->OnSelectAllShops();
    dialog->OnPriceTable();
    dialog->OnSend();
    std::vector<std::string> got;
    for (int i = 0; i < 6000; ++i) {
        dialog->OnTimer();
        if (i == 10) {
            leaving.close();
            ASSERT_TRUE(waitUntil([&] { return shopRows() == 2; }));
        }
        if (i % 50 == 0) {
            pump(1);
            for (auto& p : reader.takeReceived()) got.push_back(std::move(p));
        }
    }
    waitUntil([&] {
        for (auto& p : reader.takeReceived()) got.push_back(std::move(p));
        return got.size() >= 6000;
    }, 5000);
    ASSERT_EQ(got.size(), 6000u);
    for (int i = 0; i < 6000; ++i) ASSERT_EQ(got[std::size_t(i)].substr(3, 42), QStringLiteral("B%1;").arg(i, 40, 10, QLatin1Char('0')).toStdString()) << i;
    // The till that stopped reading was dropped, from the server and the list.
    EXPECT_EQ(shopRows(), 1);
    EXPECT_EQ(dialog->shopList()->topLevelItem(0)->text(1), QStringLiteral("Reader"));
    EXPECT_EQ(engine->server1()->shopCount(), 1);
}

} // namespace

namespace {

TEST(SendPayload, FieldsInGbkCutAt49BytesOnACharacterBoundary)
{
    const QString chinese25 = QString(25, QChar(0x886C)); // 衬 x 25: 50 bytes in GBK
    const struct {
        const char* name;
        pos::SendRecord record;
        QByteArray payload;
        bool cut;
    } cases[] = {
        {"price record", {11, {"A1", "Shirt", "99", "0.9"}}, "11;A1;Shirt;99;0.9;", false},
        {"a name of 50 bytes loses its last character", {11, {"A1", chinese25, "1", "1"}},
         "11;A1;" + QStringEncoder("GB18030").encode(chinese25.left(24)) + ";1;1;", true},
        {"49 ASCII bytes stay whole", {12, {QString(49, u'9'), "0", "1.000000", "d"}}, "12;" + QByteArray(49, '9') + ";0;1.000000;d;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool cut = false;
        EXPECT_EQ(pos::sendPayload(c.record, &cut), c.payload);
        EXPECT_EQ(cut, c.cut);
    }
}

} // namespace
