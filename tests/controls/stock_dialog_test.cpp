// The stock dialog on a scratch product database: the suggested safety
// stock from the history, "重新统计", " 保存退出" and "退出".
#include "controls/stockalarm/rudivuzudctrl.h"
#include "controls/stockalarm/rudivuzuddlg.h"
#include "platform/activex/registry.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/msgbox/msgbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace stockalarm;

namespace {

// Runs CRudivuzudDlg against a product database in a temporary folder, which the dialog reaches
// through the data source name "products". Tests seed history rows directly, then either open the
// dialog themselves with a fixed opening time or let a CRudivuzudCtrl open it and drive it from a
// timer. They fill boxes by number, click buttons by object name, and compare the boxes, the
// stored rows, the control's figures and the messages collected by the script. The data source
// must be set before a dialog opens, since opening already reads the history.
const QDateTime kOpened(QDate(2026, 3, 5), QTime(9, 30, 0));

class StockDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = dir_.filePath(QStringLiteral("product.db"));
        product_ = std::make_unique<db::Database>(path_);
        db::applySchema(*product_, db::Template::Product);
        activex::setDataSource(QStringLiteral("products"), path_);
    }
    // The data source is set through a free function, not held by the fixture, so it has to be
    // reset before the temporary folder disappears.
    void TearDown() override { activex::setDataSource(QStringLiteral("products"), QString()); }

    void history(const QString& date, int statDate, int sold, int safety, const QString& barcode = QStringLiteral("B1"))
    {
        // The ID is fixed to C1, the same one open() passes, so only the barcode decides whether a
        // row belongs to the dialog's article.
        product_->run(QStringLiteral("INSERT INTO RudivuzudStat (ID, Barcode, \"Date\", StatDate, SaleNumber, CurrentRudivuzudSafty) "
                                     "VALUES ('C1', ?, ?, ?, ?, ?)"),
                      {barcode, date, statDate, sold, safety});
    }
    int rows() { return product_->value(QStringLiteral("SELECT COUNT(*) FROM RudivuzudStat")).toInt(); }

    // A dialog opened on sold/days with the given safety stock and maximum.
    std::unique_ptr<CRudivuzudDlg> open(int sold, int days, int safety, int maximum)
    {
        auto dlg = std::make_unique<CRudivuzudDlg>(nullptr, kOpened);
        // The seven figures are, in order, current stock, safety stock, maximum, lead days,
        // purchase days, statistics days and number sold. Current stock, lead and purchase days
        // stay at 20, 5 and 10, which the expected quantities rely on.
        dlg->setUp(openingBoxes({20, safety, maximum, 5, 10, days, sold}, false, 0), QStringLiteral("C1"), QStringLiteral("B1"), 0);
        dlg->show();
        return dlg;
    }

    // A control with the worked row, whose dialog `act` drives once it is up.
    void runDialog(CRudivuzudCtrl& ctrl, std::function<void(CRudivuzudDlg&)> act)
    {
        // Pairs of dispid and value giving the same row as open(90, 30, 10, 100): id 11 is the
        // maximum, 9 the current stock, 3 the lead days, 6 the statistics days and 8 the number
        // sold.
        const std::pair<int, int> figures[] = {{11, 100}, {9, 20}, {7, 10}, {3, 5}, {6, 30}, {8, 90}, {10, 10}};
        for (const auto& [d, v] : figures) ctrl.put(d, v);
        // Must be queued before the call below, which returns only once the dialog is closed. The
        // timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [act] {
            CRudivuzudDlg* dlg = nullptr;
            // The control creates the dialog itself and hands out no pointer, so it is searched
            // for among the top-level windows.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<CRudivuzudDlg*>(w); d && d->isVisible()) dlg = d;
            ASSERT_TRUE(dlg);
            act(*dlg);
            // If act left the dialog open, the call would not return and the test would hang.
            if (dlg->isVisible()) dlg->reject();
        });
        ctrl.call(dispidRudivuzudPointGraphics);
    }

    // Members are destroyed in reverse order, so the database connection closes before the folder
    // holding its file is removed.
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<db::Database> product_;
    msgbox::Script script_;
};

TEST_F(StockDialog, SuggestsASafetyStockFromTheLatestUsableRecord)
{
    struct Row {
        const char* date;
        int statDate, sold, safety;
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int sold, days, safety, maximum, suggested;
    };
    // The later-date case runs 60 div 15 = 4, 20 / 4 = 5, 5 x (90 div 30) = 15. In the rate case
    // 10 div 30 is 0, and the suggestion is 0 instead of a division by zero. Having no record
    // differs from having only unusable ones: the first falls back to the current safety stock,
    // the second gives 0. The maximum caps the result, so 25 becomes 20.
    const Case cases[] = {
        {"20 / (60 div 30) x (90 div 30)", {{"2026-01-01 08:00:00", 30, 60, 20}}, 90, 30, 15, 100, 30},
        {"no history: the current safety stock", {}, 90, 30, 25, 100, 25},
        {"no history, capped at the maximum", {}, 90, 30, 25, 20, 20},
        {"periods all 0", {{"2026-01-01 08:00:00", 0, 60, 20}, {"2026-01-02 08:00:00", 0, 60, 20}}, 90, 30, 15, 100, 0},
        {"the later date wins, not the later row",
         {{"2026-02-01 08:00:00", 15, 60, 20}, {"2026-01-01 08:00:00", 30, 60, 20}}, 90, 30, 15, 100, 15},
        {"a period-0 record after a usable one is passed over",
         {{"2026-01-01 08:00:00", 30, 60, 20}, {"2026-02-01 08:00:00", 0, 0, 0}}, 90, 30, 15, 100, 30},
        {"whole-number rate 0", {{"2026-01-01 08:00:00", 30, 10, 20}}, 90, 30, 15, 100, 0},
        {"maximum 0", {{"2026-01-01 08:00:00", 30, 60, 20}}, 90, 30, 15, 0, 0},
    };
    for (const Case& c : cases) {
        product_->run(QStringLiteral("DELETE FROM RudivuzudStat"));
        for (const Row& r : c.rows) history(QString::fromLatin1(r.date), r.statDate, r.sold, r.safety);
        // Dated after every row in the table, so it would be picked as the latest if the lookup
        // ignored the barcode.
        history(QStringLiteral("2026-03-01 08:00:00"), 30, 300, 99, QStringLiteral("OTHER")); // another article
        auto dlg = open(c.sold, c.days, c.safety, c.maximum);
        EXPECT_EQ(dlg->box(205)->text(), QString::number(c.suggested)) << c.what;
    }
    // No case may raise a message, not even those without history or with a rate of 0.
    EXPECT_TRUE(script_.shown().empty());
}

TEST_F(StockDialog, RestatRefusesAPeriodOfZero)
{
    auto dlg = open(90, 30, 10, 100);
    dlg->box(204)->setText(QStringLiteral("12"));
    dlg->box(206)->setText(QStringLiteral("0"));
    dlg->findChild<QPushButton*>(QStringLiteral("restat"))->click();
    EXPECT_EQ(script_.last(), QStringLiteral("统计日期不能为0,或为负!"));
    EXPECT_EQ(dlg->box(213)->text(), QStringLiteral("12")); // the own safety stock was copied
    EXPECT_EQ(dlg->box(208)->text(), QStringLiteral("0"));
    EXPECT_FALSE(dlg->alarmShown());

    // A refusal leaves the dialog usable: with the period corrected, the same button computes and
    // shows the alarm.
    dlg->box(206)->setText(QStringLiteral("30"));
    dlg->findChild<QPushButton*>(QStringLiteral("restat"))->click();
    EXPECT_TRUE(dlg->alarmShown());
    EXPECT_EQ(dlg->box(208)->text(), QStringLiteral("52")); // (2 x 5 + 10) x 3 + 12 - 20

    dlg->box(211)->clear(); // no whole number: nothing is computed
    dlg->findChild<QPushButton*>(QStringLiteral("restat"))->click();
    EXPECT_EQ(script_.last(), QStringLiteral("请输入一个整数。"));
    // Box 211 is the number sold. It is empty now, yet boxes() still gives the 90 of the last
    // successful read.
    EXPECT_EQ(dlg->boxes().sold, 90);
}

TEST_F(StockDialog, SaveAppendsOneRecordDatedAtTheOpening)
{
    auto dlg = open(90, 30, 10, 100);
    // A quantity typed by hand is saved as it stands: 44 goes to InNumber, although the figures
    // work out to 50.
    dlg->box(208)->setText(QStringLiteral("44"));
    dlg->findChild<QPushButton*>(QStringLiteral("saveExit"))->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    const auto row = product_->first(QStringLiteral("SELECT ID, Barcode, \"Date\", CurrentRudivuzud, CurrentRudivuzudMax, "
                                                    "CurrentRudivuzudSafty, InAdvance, InDate, InNumber, SaleNumber, StatDate FROM RudivuzudStat"));
    ASSERT_TRUE(row);
    const QVariantList expected = {QStringLiteral("C1"), QStringLiteral("B1"), QStringLiteral("2026-03-05 09:30:00"), 20, 100, 10, 5, 10, 44, 90, 30};
    // Both sides are compared as text, so it does not matter whether the database returns a figure
    // as a number or a string.
    for (int i = 0; i < int(expected.size()); ++i) EXPECT_EQ(row->value(i).toString(), expected[i].toString()) << i;
    EXPECT_EQ(rows(), 1);
}

TEST_F(StockDialog, SaveWritesSixFiguresBackExitNothing)
{
    CRudivuzudCtrl ctrl;
    runDialog(ctrl, [](CRudivuzudDlg& dlg) {
        EXPECT_TRUE(dlg.alarmShown());
        // The quantity is computed at opening, without a click: (2 x 5 + 10) x (90 div 30) + 10 -
        // 20 = 50.
        EXPECT_EQ(dlg.box(208)->text(), QStringLiteral("50"));
        dlg.box(201)->setText(QStringLiteral("999")); // read-only for the user; never written back
        // Boxes 203, 212, 207, 206, 211 and 204 hold the maximum, lead days, purchase days,
        // statistics days, number sold and safety stock. The first element names std::pair because
        // the type cannot be deduced from the bare braces after it.
        for (const auto& [id, v] : {std::pair{203, "80"}, {212, "6"}, {207, "12"}, {206, "20"}, {211, "40"}, {204, "15"}})
            dlg.box(id)->setText(QString::fromLatin1(v));
        dlg.findChild<QPushButton*>(QStringLiteral("saveExit"))->click();
    });
    ctrl.setModified(false);
    const Figures& f = ctrl.figures();
    // The current stock is still 20 despite the 999 in its box; the other six follow the dialog.
    EXPECT_EQ((std::vector<int>{f.current, f.maximum, f.leadDays, f.purchaseDays, f.statDays, f.sold, f.safety}),
              (std::vector<int>{20, 80, 6, 12, 20, 40, 15}));
    EXPECT_EQ(rows(), 1);
    // Empty keys are looked up and written as "0", and the control keeps them.
    EXPECT_EQ(product_->value(QStringLiteral("SELECT ID || '/' || Barcode FROM RudivuzudStat")).toString(), QStringLiteral("0/0"));
    EXPECT_EQ(ctrl.get(dispidBarcode).value.toString(), QStringLiteral("0"));
    EXPECT_EQ(ctrl.get(dispidCompany).value.toString(), QStringLiteral("0"));
    EXPECT_FALSE(ctrl.isModified());

    CRudivuzudCtrl other;
    runDialog(other, [](CRudivuzudDlg& dlg) {
        dlg.box(203)->setText(QStringLiteral("70"));
        dlg.findChild<QPushButton*>(QStringLiteral("restat"))->click();
        dlg.findChild<QPushButton*>(QStringLiteral("exit"))->click();
    });
    EXPECT_EQ(other.figures().maximum, 100);
    // Still the one record of the first control: neither the restat nor the exit added another.
    EXPECT_EQ(rows(), 1);
}

TEST_F(StockDialog, AMissingTableShowsMessagesAndStillUpdatesTheControl)
{
    product_->run(QStringLiteral("DROP TABLE RudivuzudStat"));
    CRudivuzudCtrl ctrl;
    runDialog(ctrl, [](CRudivuzudDlg& dlg) {
        dlg.box(203)->setText(QStringLiteral("70"));
        dlg.findChild<QPushButton*>(QStringLiteral("saveExit"))->click();
    });
    // The table at the opening, then no connection for the suggestion and the save.
    ASSERT_EQ(script_.shown().size(), 3u);
    EXPECT_TRUE(script_.shown()[0].text.contains(QStringLiteral("RudivuzudStat")));
    EXPECT_EQ(script_.shown()[1].text, QStringLiteral("连接未打开。"));
    EXPECT_EQ(script_.shown()[2].text, QStringLiteral("连接未打开。"));
    // Writing back to the control does not depend on the record being stored: the save failed, yet
    // the new maximum arrives.
    EXPECT_EQ(ctrl.figures().maximum, 70);
}

TEST_F(StockDialog, AnUnsetDataSourceIsRefusedWithoutCreatingAFile)
{
    activex::setDataSource(QStringLiteral("products"), dir_.filePath(QStringLiteral("missing.db")));
    auto dlg = open(90, 30, 10, 100);
    // One message for the opening and one for the suggestion; nothing is saved here, so there is
    // no third.
    ASSERT_EQ(script_.shown().size(), 2u);
    EXPECT_TRUE(script_.shown()[0].text.contains(QStringLiteral("products")));
    // SQLite by default creates a missing file when it opens one, which would leave an empty
    // database in place of an error.
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("missing.db"))));
    // A failed lookup suggests 0, not the current safety stock of 10 that an empty history would
    // give.
    EXPECT_EQ(dlg->box(205)->text(), QStringLiteral("0"));
}

} // namespace
