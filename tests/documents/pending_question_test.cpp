// The question before a line whose pending quantity would pass the stock,
// over every member that holds pending quantities, driven as a user drives
// the window: the parties are chosen through their boxes (which then show
// a bare name), a barcode is looked up and a quantity confirmed. The stock
// counter row holds more pending than the entered lines explain, so the
// stock test passes and only the counter row can raise the question.
#include "documents/documentwindows.h"
#include "documents/members.h"
#include "documents/stock_book.h"
#include "platform/db/database.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>

using namespace documents;

namespace {

const QString kQuestion =
    QStringLiteral("如果继续操作,该条码未记帐数量将大于实际库存数量，有可能造成库存为负数，继续吗？");

class PendingQuestionTest : public testkit::TovalinTest {
protected:
    void TearDown() override { shell::unloadAllWindows(); }

    // Parties 1 "甲" and 2 "乙" in a master table; the item of a box that
    // lists names is the name.
    void addParties(const Party& p)
    {
        for (const auto& [key, name] : {std::pair{1, "甲"}, std::pair{2, "乙"}})
            fx.main().exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, %3) VALUES (?, ?)").arg(p.table, p.key, p.name),
                           {key, QString::fromUtf8(name)});
    }
    static QString item(const Party& p, const char* id, const char* name)
    {
        return p.comboHoldsNames ? QString::fromUtf8(name) : QString::fromLatin1(id) + u'|' + QString::fromUtf8(name);
    }
    // Stock 10 of the barcode at the leg's party (1 where it has one), 8 of it pending.
    void stockWithPending(const StockLeg& leg, const QString& barcode)
    {
        const QString party = leg.role >= 0 ? QStringLiteral("1") : QString();
        fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                      "VALUES ('0', ?, ?, 40, 10, 400)")
                           .arg(StockBook::stockTable(leg.book)),
                       {barcode, party});
        fx.main().exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, ?, 10, 8)")
                           .arg(StockBook::counterTable(leg.book)),
                       {barcode, party});
    }
    double pending(const StockLeg& leg, const QString& barcode)
    {
        return fx.main().value(QStringLiteral("SELECT amount1 FROM %1 WHERE barcode = ?").arg(StockBook::counterTable(leg.book)),
                               {barcode})
            .toDouble();
    }
    int lines(const DocumentFormMember& k)
    {
        return fx.main().value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.lineTable)).toInt();
    }
};

TEST_F(PendingQuestionTest, PendingPastTheStockIsAskedAboutForTheChosenParty)
{
    registerDocumentWindows();
    int asked = 0;
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& k = member();
        const StockLeg* leg = nullptr;
        for (const StockLeg& l : k.legs)
            if (l.pendingSign > 0) leg = &l;
        if (!leg || k.messages.pendingOverStock.isEmpty()) continue;
        SCOPED_TRACE(k.window.toStdString());
        const QString barcode = QStringLiteral("Q%1").arg(++asked);
        fx.addArticle(barcode, QStringLiteral("外套"), QStringLiteral("100.00"), QStringLiteral("40.00"));
        stockWithPending(*leg, barcode);
        if (k.party.present()) addParties(k.party);
        if (k.party1.present()) addParties(k.party1);

        try {
            testkit::openWindow(k.window);
            fx.messages().answerYes();
            testkit::click(testkit::toolbarKey(k.window, "toolbar", "add"));
            if (k.party.present()) testkit::set(testkit::control(k.window, k.controls.partyCombo), item(k.party, "1", "甲"));
            if (k.party1.present())
                testkit::set(testkit::control(k.window, k.controls.party1Combo), item(k.party1, "2", "乙"));
            testkit::set(testkit::control(k.window, "barcodetxt"), barcode);
            testkit::set(testkit::control(k.window, "amounttxt"), "3");
            fx.messages().clear();
            QAction* ok = testkit::toolbarKey(k.window, "Toolbar2", "ok");
            // No: nothing written, the pending quantity stays.
            fx.messages().answerNo();
            testkit::click(ok);
            EXPECT_EQ(fx.messages().texts(), QStringList{kQuestion});
            EXPECT_EQ(lines(k), 0);
            EXPECT_DOUBLE_EQ(pending(*leg, barcode), 8);
            // Yes: the line is written and holds its quantity as pending.
            fx.messages().answerYes();
            testkit::click(ok);
            EXPECT_EQ(fx.messages().texts(), (QStringList{kQuestion, kQuestion}));
            EXPECT_EQ(lines(k), 1);
            EXPECT_DOUBLE_EQ(pending(*leg, barcode), 11);
        } catch (const testkit::StepError& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(fx.messages().pendingAnswers(), 0u);
        shell::unloadAllWindows();
    }
    // Both sales, both returns, the transfers, the deliveries, the company
    // return and the employee purchase.
    EXPECT_EQ(asked, 10);
}

} // namespace
