// The settlement windows driven as a user drives them: loading and the
// right, the options and reflash, adding, saving, editing, deleting and
// settling a payment, the amount box's keys and the query frame.
#include "finance/financewindows.h"
#include "finance/settlement_form.h"
#include "platform/db/database.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace finance;

namespace {

// Drives real windows over a test account set. The tests press toolbar actions and read back
// labels, grids and tables; answers to message boxes are queued beforehand, because a box comes up
// while trigger() is still running.
class SettlementFormTest : public testkit::TovalinTest {
protected:
    // Windows are opened by name below, so they have to be registered first.
    void SetUp() override { registerFinanceWindows(); }
    void TearDown() override { shell::unloadAllWindows(); }

    // Stores one document with its lines and returns its key. The lines refer to the head by that
    // key as text, and the fixed saler_id '1' is what links a document to supplier 1 in the tests
    // that add one.
    qint64 head(const QString& table1, const QString& flag, std::initializer_list<double> lines)
    {
        const qint64 no1 = fx.main()
                               .run("INSERT INTO cycg_head (table1, flag, date, saler_id) VALUES (?, ?, '2026-05-01', '1')",
                                    {table1, flag})
                               .lastInsertId.toLongLong();
        for (double a : lines) fx.main().run("INSERT INTO cycg_input (no1, summoneny) VALUES (?, ?)", {QString::number(no1), a});
        return no1;
    }
    // Returns void because ASSERT_TRUE can only be used in such a function.
    void open(const char* name = "company_in_cwnew")
    {
        // Kept because key() looks up the toolbar by window name, not through w.
        window = name;
        w = qobject_cast<settlement_form*>(testkit::openWindow(name));
        ASSERT_TRUE(w);
    }
    template <class T> T* find(const char* name) { return testkit::child<T>(w, name); }
    QAction* key(const char* k) { return testkit::toolbarKey(window, "Toolbar1", k); }
    QString label(const char* name) { return find<QLabel>(name)->text(); }
    // Sends real key presses, so the box's key filter takes part; setText() would go round it.
    void typeAmount(const char* text)
    {
        auto* b = find<QLineEdit>("sjje");
        b->setFocus();
        b->clear();
        QTest::keyClicks(b, QString::fromUtf8(text));
    }
    // add, a kind, an amount and the save key answered Yes.
    void addPayment(const char* amount, bool overDueYes = false)
    {
        key("add")->trigger();
        find<QComboBox>("Cb_type")->setEditText("现金");
        typeAmount(amount);
        // The first answer is for the save question. The second is queued only when the amount is
        // above what is open and the window will ask about that too.
        fx.messages().answerYes();
        if (overDueYes) fx.messages().answerYes();
        key("save")->trigger();
    }
    // One text per document, as number:settled:mark, so that "GSJH00001:是:F" is settled with
    // unequal totals and "GSJH00001::" is untouched.
    QStringList marks()
    {
        QStringList out;
        for (const auto& r : fx.main().rows("SELECT table1, flag1, mark FROM cycg_head ORDER BY table1"))
            out << QStringLiteral("%1:%2:%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }
    // The paid amounts in the order they were entered, as stored and not as shown: 400 reads
    // "400", not "400.00".
    QStringList paid()
    {
        QStringList out;
        for (const auto& r : fx.main().rows("SELECT y_moneny FROM company_in_cwtable ORDER BY rowid")) out << r[0].toString();
        return out;
    }

    QString window;
    // Goes null by itself when the window is deleted.
    QPointer<settlement_form> w;
};

} // namespace

TEST_F(SettlementFormTest, LoadsInBrowseWithTheFirstDocumentShown)
{
    head("GSJH00001", "是", {900});
    // A document without the flag, which must stay out of the list: the grid below is expected to
    // hold one row, not two.
    head("GSJH00002", "", {5});
    fx.main().run("INSERT INTO supplier_base (supplier_id, name) VALUES (1, '华南')");
    for (const SettlementMember* m : settlementMembers()) {
        // Opens each settlement window in turn; what is checked in the loop holds whether or not
        // the window has documents.
        open(m->window.toUtf8().constData());
        SCOPED_TRACE(window.toStdString());
        EXPECT_EQ(w->windowTitle(), m->captions.window);
        EXPECT_EQ(label("labhead"), m->captions.heading);
        EXPECT_TRUE(find<QRadioButton>("Op_all")->isChecked());
        EXPECT_FALSE(key("save")->isEnabled());
        EXPECT_TRUE(key("exit")->isEnabled());
        EXPECT_FALSE(find<QLineEdit>("sjje")->isEnabled());
        EXPECT_TRUE(find<QGroupBox>("query_frm")->isHidden());
        // The party frame exists only in the windows whose member has a party.
        EXPECT_EQ(w->findChild<QWidget*>("Frame5") != nullptr, m->hasParty());
        // Closed before the next window opens, so that w and window always refer to the one being
        // checked.
        testkit::closeWindow(window);
    }
    open();
    EXPECT_EQ(testkit::gridRows(find<QTableView>("dj_grid")), 1);
    EXPECT_EQ(label("lab_yfje"), "￥900.00");
    EXPECT_EQ(label("lab_sjje"), "￥0.00");
    // Found through the saler_id '1' that head() stores.
    EXPECT_EQ(label("la_sup"), "华南");
}

TEST_F(SettlementFormTest, WithoutTheRightTheToolbarIsOff)
{
    // Set before the window opens.
    module1().gRightCw = false;
    head("GSJH00001", "是", {900});
    open();
    EXPECT_FALSE(find<QWidget>("Toolbar1")->isEnabled());
    // Choosing an option reloads the list, and the toolbar is checked again afterwards because a
    // reload must not switch it back on.
    testkit::click(find<QRadioButton>("op_wjz")); // looking still works
    EXPECT_EQ(testkit::gridRows(find<QTableView>("dj_grid")), 1);
    EXPECT_FALSE(find<QWidget>("Toolbar1")->isEnabled());
}

TEST_F(SettlementFormTest, APartialPaymentThenTooMuchThenSettlingUnequal)
{
    // Two lines, so the amount due is their sum, 900.
    head("GSJH00001", "是", {500, 400});
    open();
    addPayment("400");
    EXPECT_EQ(paid(), QStringList{"400"});
    EXPECT_EQ(label("lab_sjje"), "￥400.00");
    key("add")->trigger();
    // What is still open: 900 − 400.
    EXPECT_EQ(find<QLineEdit>("yfje")->text(), "500.00");
    EXPECT_TRUE(find<QLineEdit>("yfje")->isReadOnly());
    find<QComboBox>("Cb_type")->setEditText("支票");
    typeAmount("600");
    // Yes to saving, then No to paying 600 against the 500 that is open.
    fx.messages().answerYes();
    fx.messages().answerNo(); // not more than due after all
    key("save")->trigger();
    EXPECT_EQ(fx.messages().last(), "您录入的实际金额大于应收金额是否继续保存");
    // A No keeps the typed entry, so the clerk can correct the amount instead of starting again.
    EXPECT_TRUE(key("save")->isEnabled()) << "the entry stays open";
    key("cancel")->trigger();
    // The same amount with both questions answered Yes is stored: an overpayment is asked about,
    // not forbidden.
    addPayment("600", true);
    EXPECT_EQ(paid(), (QStringList{"400", "600"}));

    fx.messages().answerYes();
    key("jizhang")->trigger();
    // Paid is 400 + 600 = 1000 against 900 due, so the warning comes up and the document is still
    // settled, with mark F.
    EXPECT_TRUE(fx.messages().texts().contains("你的应付和应收不相等？"));
    EXPECT_EQ(marks(), QStringList{"GSJH00001:是:F"});
    // Once settled, the document refuses a new payment before any entry is opened.
    key("add")->trigger();
    EXPECT_EQ(fx.messages().last(), "你不能增加已经记帐的数据！");
}

TEST_F(SettlementFormTest, SaveCasesAndTheAmountKeys)
{
    head("GSJH00001", "是", {900});
    open();
    // Each refusal has its own message. An empty amount counts as zero, though parseCents reads it
    // as no number; "1-2" is made of permitted characters but is not a number. The last row shows
    // the rounding to cents on saving.
    const struct {
        const char* type;
        const char* amount;
        const char* message; // "" = stored
    } cases[] = {
        {"现金", "0", "您不能录入零金额"},
        {"现金", "-0", "您不能录入零金额"},
        {"现金", "", "您不能录入零金额"},
        {"", "5", "增加内容错误,请检查录入是否正确"},
        {"现金", "1-2", "录入内容错误,请检查录入是否正确"},
        {"现金", "12.345", ""},
    };
    for (const auto& c : cases) {
        key("add")->trigger();
        find<QComboBox>("Cb_type")->setEditText(QString::fromUtf8(c.type));
        find<QLineEdit>("sjje")->setText(QString::fromUtf8(c.amount)); // as pasted before the filter
        fx.messages().answerYes();
        key("save")->trigger();
        if (*c.message) {
            EXPECT_EQ(fx.messages().last(), QString::fromUtf8(c.message)) << c.amount;
            EXPECT_TRUE(key("save")->isEnabled()) << "the entry stays open";
            // The refused entry is still open, so it is cancelled before the next round adds
            // another.
            key("cancel")->trigger();
        }
    }
    // Of all the rows only the last one reached the table.
    EXPECT_EQ(paid(), QStringList{"12.35"});

    // Only digits, "." and "-" are typed; Enter rewrites and saves.
    key("add")->trigger();
    find<QComboBox>("Cb_type")->setEditText("现金");
    // The letter, the blank, the plus and the comma are all dropped. The filter is narrower than
    // parseCents, which does accept "+7".
    typeAmount("1a2 +,");
    EXPECT_EQ(find<QLineEdit>("sjje")->text(), "12");
    fx.messages().answerYes();
    // Enter alone leads to the save question; the save key is not pressed.
    QTest::keyClick(find<QLineEdit>("sjje"), Qt::Key_Return);
    EXPECT_EQ(paid(), (QStringList{"12.35", "12"}));
    key("add")->trigger();
    find<QComboBox>("Cb_type")->setEditText("现金");
    typeAmount(".5");
    fx.messages().answerYes();
    // The keypad's Enter is a different key code in Qt and has to work like Return.
    QTest::keyClick(find<QLineEdit>("sjje"), Qt::Key_Enter);
    EXPECT_EQ(paid(), (QStringList{"12.35", "12", "0.5"}));
}

TEST_F(SettlementFormTest, EditGoesToTheLoadedRowAndDeleteAsks)
{
    head("GSJH00001", "是", {900});
    open();
    addPayment("400");
    addPayment("100");
    auto* grid = find<QTableView>("yfk_grid");
    // Nothing has been chosen in the payment grid yet, so edit only asks for a row.
    key("edit")->trigger();
    EXPECT_EQ(fx.messages().last(), "请在右框先指定你要修改的行");
    testkit::selectRow(grid, 1);
    key("edit")->trigger();
    EXPECT_EQ(find<QLineEdit>("sjje")->text(), "400.00");
    // The save must go to the row that edit loaded, not to the one selected now. Following the
    // selection would give 400 and 450 in place of 450 and 100.
    testkit::selectRow(grid, 2); // another row clicked before the save
    find<QLineEdit>("sjje")->setText("450");
    fx.messages().answerYes();
    key("save")->trigger();
    EXPECT_EQ(paid(), (QStringList{"450", "100"}));
    // Changing the paid amount leaves the due amount stored with the payment as it was, 900.
    EXPECT_EQ(fx.main().value("SELECT moneny FROM company_in_cwtable ORDER BY rowid").toDouble(), 900.0);
    EXPECT_EQ(label("lab_sjje"), "￥550.00");

    testkit::selectRow(grid, 2);
    // A No keeps both payments.
    fx.messages().answerNo();
    key("del")->trigger();
    EXPECT_EQ(paid().size(), 2);
    // Selected afresh for each delete, since the grid is not relied on to keep its selection.
    testkit::selectRow(grid, 2);
    fx.messages().answerYes();
    key("del")->trigger();
    testkit::selectRow(grid, 1);
    fx.messages().answerYes();
    key("del")->trigger();
    EXPECT_TRUE(paid().isEmpty());
    EXPECT_EQ(label("lab_sjje"), "￥0.00");
    // With no payments left, delete answers with a message and asks nothing.
    key("del")->trigger();
    EXPECT_EQ(fx.messages().last(), "没有可以删除的数据行");
}

// Two clerks each open an entry on the open 30.00 of one document; the
// other's payment is stored first. The window's save then shows what is open
// now and asks the question before it pays past it; No stores nothing.
TEST_F(SettlementFormTest, TheSecondClerkPayingTheSameOpenAmountIsAskedTheQuestion)
{
    const qint64 no1 = head("GSJH00001", "是", {30});
    open();
    key("add")->trigger();
    // The window works out the open amount when the entry opens; it does not yet know of the
    // payment stored next.
    EXPECT_EQ(find<QLineEdit>("yfje")->text(), "30.00");
    find<QComboBox>("Cb_type")->setEditText("现金");
    typeAmount("30");
    {
        // A second connection to the same database file stands for the other clerk. The block
        // closes it before the window saves.
        db::Database other(fx.main().path());
        other.run("INSERT INTO company_in_cwtable (no1, \"table\", moneny, y_moneny) VALUES (?, 'GSJH00001', 30, 30)",
                  {QString::number(no1)});
    }
    // Yes to saving, No to paying more than is open.
    fx.messages().answerYes();
    fx.messages().answerNo();
    key("save")->trigger();
    EXPECT_EQ(fx.messages().last(), "您录入的实际金额大于应收金额是否继续保存");
    // The save read the stored payments again: 30 due less 30 paid leaves 0.00, so the typed 30 is
    // now too much.
    EXPECT_EQ(find<QLineEdit>("yfje")->text(), "0.00");
    EXPECT_EQ(label("lab_sjje"), "￥30.00");
    EXPECT_EQ(paid(), QStringList{"30"});
    EXPECT_TRUE(key("save")->isEnabled()) << "the entry stays open";
    // Yes stores it against what is open now, as the question said.
    fx.messages().answerYes();
    // Both questions come again for the new save, hence two answers.
    fx.messages().answerYes();
    key("save")->trigger();
    EXPECT_EQ(paid(), (QStringList{"30", "30"}));
    // The second payment carries the open amount at the time of saving, 0, not the 30 shown when
    // the entry was opened.
    EXPECT_EQ(fx.main().value("SELECT moneny FROM company_in_cwtable ORDER BY rowid DESC").toDouble(), 0.0);
}

// Another program pays while the clerk's settle question is up: the totals
// he agreed to are no longer stored, so he is asked again on the stored
// ones (the warning too when they no longer match) and the mark is theirs.
TEST_F(SettlementFormTest, ASettleAgreedOnTotalsChangedMeanwhileAsksAgainOnTheStoredOnes)
{
    const QString kConfirm = QStringLiteral("确定要记帐吗?记帐后将不能修改！");
    const QString kUnequal = QStringLiteral("你的应付和应收不相等？");
    // First row: 30 of 30 paid asks only for confirmation; 5 more makes 35, so the warning and the
    // confirmation follow and the mark is F. Second row: 25 of 30 warns and confirms; 5 more makes
    // 30, so only the confirmation is repeated and the mark is T.
    const struct {
        const char* what;
        double paidBefore, paidElsewhere;
        QStringList asked;
        QString mark, paidShown;
    } cases[] = {
        {"equal became unequal", 30, 5, {kConfirm, kUnequal, kConfirm}, "GSJH00001:是:F", "￥35.00"},
        {"unequal became equal", 25, 5, {kUnequal, kConfirm, kConfirm}, "GSJH00001:是:T", "￥30.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one account set, so the documents, lines and payments of the round
        // before are removed.
        fx.main().exec("DELETE FROM cycg_head");
        fx.main().exec("DELETE FROM cycg_input");
        fx.main().exec("DELETE FROM company_in_cwtable");
        const qint64 no1 = head("GSJH00001", "是", {30});
        fx.main().run("INSERT INTO company_in_cwtable (no1, \"table\", moneny, y_moneny) VALUES (?, 'GSJH00001', 30, ?)",
                      {QString::number(no1), c.paidBefore});
        open();
        // Drops what came up earlier, because the full list of questions is compared below.
        fx.messages().clear();
        // The payment is made once, at the first confirmation. Paying at each one would change the
        // totals every time, and the window would have to ask again and again.
        bool paidElsewhere = false;
        // Runs while a message is showing, between the clerk's reading of the totals and his
        // answer.
        fx.messages().whileUp = [&] {
            if (paidElsewhere || fx.messages().last() != kConfirm) return;
            paidElsewhere = true;
            db::Database(fx.main().path())
                .run("INSERT INTO company_in_cwtable (no1, \"table\", moneny, y_moneny) VALUES (?, 'GSJH00001', 0, ?)",
                     {QString::number(no1), c.paidElsewhere});
        };
        // Answers every question Yes without queuing, since the number of questions differs
        // between the cases.
        fx.messages().fallback = msgbox::Answer::Yes;
        key("jizhang")->trigger();
        // The callback refers to variables of this round, so it is taken off before they go out of
        // scope.
        fx.messages().whileUp = {};
        EXPECT_EQ(fx.messages().texts(), c.asked);
        EXPECT_EQ(marks(), QStringList{c.mark});
        // The label too shows the payment made from outside.
        EXPECT_EQ(label("lab_sjje"), c.paidShown);
        // The next round replaces the tables' rows, so no window may stay open on the old ones.
        shell::unloadAllWindows();
    }
}

// A payment another program deleted after the window loaded it for a change
// is not answered as changed: the window says so and shows what is stored.
TEST_F(SettlementFormTest, ChangingAPaymentDeletedElsewhereSaysSo)
{
    head("GSJH00001", "是", {900});
    open();
    addPayment("400");
    testkit::selectRow(find<QTableView>("yfk_grid"), 1);
    key("edit")->trigger();
    find<QLineEdit>("sjje")->setText("450");
    {
        // The row goes away through another connection after edit has loaded it, so the window
        // still holds its key.
        db::Database other(fx.main().path());
        other.run("DELETE FROM company_in_cwtable");
    }
    fx.messages().answerYes();
    key("save")->trigger();
    // The same message as for edit without a chosen row, since there is no row left to change.
    EXPECT_EQ(fx.messages().last(), "请在右框先指定你要修改的行");
    EXPECT_TRUE(paid().isEmpty());
    EXPECT_EQ(label("lab_sjje"), "￥0.00");
    // Unlike a No to a question, this ends the entry: there is nothing left to save it to.
    EXPECT_FALSE(key("save")->isEnabled());
}

TEST_F(SettlementFormTest, SettledRowsRefuseEditAndDelete)
{
    const qint64 a = head("GSJH00001", "是", {10});
    fx.main().run("INSERT INTO company_in_cwtable (no1, \"table\", y_moneny) VALUES (?, 'GSJH00001', 10)", {QString::number(a)});
    // The flag is stored with blanks around it, and the document must still count as settled.
    fx.main().run("UPDATE cycg_head SET flag1 = ' 是 '");
    open();
    testkit::selectRow(find<QTableView>("yfk_grid"), 1);
    key("edit")->trigger();
    EXPECT_EQ(fx.messages().last(), "你不能修改已经记帐的数据！");
    // The row selected for edit is still chosen, so the refusal is for the settled document and
    // not for a missing row.
    key("del")->trigger();
    EXPECT_EQ(fx.messages().last(), "你不能删除已经记帐的数据！");
}

TEST_F(SettlementFormTest, AFailingSettleMarksNothingAndSays)
{
    // The two reversals carry the first document's number with a suffix and are settled together
    // with it. Due is 10 − 10 + 5 = 5 with nothing paid, hence mark F on all three.
    head("GSJH00001", "是", {10});
    head("GSJH00001_1", "冲", {-10});
    head("GSJH00001_2", "冲", {5});
    open();
    const QStringList none{"GSJH00001::", "GSJH00001_1::", "GSJH00001_2::"};
    const QStringList all{"GSJH00001:是:F", "GSJH00001_1:是:F", "GSJH00001_2:是:F"};
    // A failure at each statement in turn: the group is marked whole or not at all.
    int failures = 0;
    // Moves the failure one statement further each round until a settle gets through. The limit of
    // 30 keeps a window that never succeeds from looping forever.
    for (int n = 0; marks() != all && n < 30; ++n) {
        while (fx.messages().pendingAnswers() < 2) fx.messages().answerYes();
        fx.main().failAfter(n);
        key("jizhang")->trigger();
        // Must be off before marks() reads through the same database.
        fx.main().failAfter(-1);
        const QStringList now = marks();
        // One or two marked documents would mean the group was not written in a single
        // transaction.
        EXPECT_TRUE(now == none || now == all) << n;
        if (now == none) {
            EXPECT_EQ(fx.messages().last(), QStringLiteral("你的操作有误\n") + db::kOtherLine) << n;
            ++failures;
        }
    }
    EXPECT_EQ(marks(), all);
    // Without at least one failed round the loop would have shown nothing about undoing.
    EXPECT_GT(failures, 0);
}

TEST_F(SettlementFormTest, OptionsReflashAndQuery)
{
    head("GSJH00001", "是", {10});
    head("GSJH00002", "是", {20});
    // Makes the second document the settled one, so that each option has exactly one document to
    // show.
    fx.main().run("UPDATE cycg_head SET flag1 = '是' WHERE table1 = 'GSJH00002'");
    fx.main().run("INSERT INTO supplier_base (supplier_id, name) VALUES (1, '华南'), (2, '华北')");
    open();
    auto* docs = find<QTableView>("dj_grid");
    testkit::click(find<QRadioButton>("op_wjz"));
    EXPECT_EQ(testkit::gridRows(docs), 1);
    testkit::click(find<QRadioButton>("op_yjz"));
    // Grid rows and columns count from 1 in these helpers; column 2 holds the document number.
    EXPECT_EQ(testkit::gridCell(docs, 1, 2), "GSJH00002");
    // reflash from another option chooses 全部: the first document; with
    // 全部 chosen already, the last.
    key("reflash")->trigger();
    EXPECT_EQ(testkit::gridRows(docs), 2);
    EXPECT_EQ(docs->currentIndex().row(), 0);
    EXPECT_TRUE(find<QRadioButton>("Op_all")->isChecked());
    // The totals follow the current document, so the label tells which one reflash went to.
    EXPECT_EQ(label("lab_yfje"), "￥10.00");
    key("reflash")->trigger();
    EXPECT_EQ(docs->currentIndex().row(), 1);
    EXPECT_EQ(label("lab_yfje"), "￥20.00");

    key("sql")->trigger();
    // While the query frame is open the toolbar is closed, exit included; it opens again once the
    // query has run.
    EXPECT_FALSE(key("save")->isEnabled());
    EXPECT_FALSE(key("exit")->isEnabled());
    // Both suppliers are offered, though only supplier 1 has documents.
    EXPECT_EQ(find<QComboBox>("cb_saler")->count(), 2);
    find<QComboBox>("cx_cb_dh")->setEditText("GSJH00001");
    testkit::click(find<QWidget>("queryokcmd"));
    EXPECT_TRUE(find<QGroupBox>("query_frm")->isHidden());
    EXPECT_TRUE(key("exit")->isEnabled());
    EXPECT_EQ(testkit::gridRows(docs), 1);
    EXPECT_EQ(label("lab_yfje"), "￥10.00");
}

// The top of the text a label draws, in its window.
int textTop(const QLabel* l)
{
    // QLabel keeps its margin inside the contents rectangle, so it is taken off by hand on all
    // four sides.
    const int m = l->margin();
    const QRect room = l->contentsRect().adjusted(m, m, -m, -m);
    // The style places the text in that room by the label's own alignment, so a vertically centred
    // text starts lower than one aligned to the top.
    const QRect text = l->style()->itemTextRect(l->fontMetrics(), room, int(l->alignment()), true, l->text());
    // Moves the point into window coordinates, which labels with different parents share.
    return l->mapTo(l->window(), text.topLeft()).y();
}

// Each total reads on one line with its caption, in every settlement window
// at the size it opens at.
TEST_F(SettlementFormTest, TheTotalsCaptionsStandLevelWithTheirValues)
{
    for (const SettlementMember* m : settlementMembers()) {
        SCOPED_TRACE(m->window.toStdString());
        open(m->window.toUtf8().constData());
        // The positions are read only after the layout has come to rest.
        testkit::settle();
        for (const auto& [caption, value] : {std::pair{"Label6", "lab_yfje"}, std::pair{"Label8", "lab_sjje"}}) {
            SCOPED_TRACE(caption);
            // An empty text has no extent to measure, so the comparison would mean nothing.
            ASSERT_FALSE(label(value).isEmpty());
            EXPECT_TRUE(find<QLabel>(caption)->isVisible() && find<QLabel>(value)->isVisible());
            EXPECT_EQ(textTop(find<QLabel>(caption)), textTop(find<QLabel>(value)));
        }
        testkit::closeWindow(window);
    }
}

namespace {

// The counter and distributor windows over their own heads.
class PartySideFormTest : public SettlementFormTest {
protected:
    // The counterpart of head() for any member. Names cannot be bound in SQL and are put into the
    // text; the values are bound.
    qint64 headOf(const SettlementMember& m, const QString& table1, const QString& flag, std::initializer_list<double> lines,
                  const QString& party = QStringLiteral("1"))
    {
        const auto& k = *m.kind;
        const qint64 no1 = fx.main()
                               .run(QStringLiteral("INSERT INTO %1 (table1, flag, %2, %3) VALUES (?, ?, '2026-05-01', ?)")
                                        .arg(k.headTable, k.dateColumn, k.party.headColumn),
                                    {table1, flag, party})
                               .lastInsertId.toLongLong();
        for (double a : lines)
            fx.main().run(QStringLiteral("INSERT INTO %1 (no1, summoneny) VALUES (?, ?)").arg(k.lineTable), {QString::number(no1), a});
        return no1;
    }
    // The id must match the party stored by headOf(), which is "1" unless a test gives another.
    void partyOf(const SettlementMember& m, int id, const QString& name)
    {
        const auto& p = m.kind->party;
        fx.main().run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(p.table, p.key, p.name), {id, name});
    }
    // The due amount is always stored as 600, whatever the document comes to; only the paid amount
    // varies.
    void payOf(const SettlementMember& m, qint64 no1, const QString& table, double amount)
    {
        fx.main().run(QStringLiteral("INSERT INTO %1 (no1, \"table\", y_moneny, moneny) VALUES (?, ?, ?, 600)").arg(m.paymentTable),
                      {QString::number(no1), table, amount});
    }
    QStringList paidOf(const SettlementMember& m)
    {
        QStringList out;
        for (const auto& r : fx.main().rows(QStringLiteral("SELECT y_moneny FROM %1 ORDER BY rowid").arg(m.paymentTable)))
            out << r[0].toString();
        return out;
    }
    // Settled flag and mark joined, as in "是:T". The document must exist, because the result is
    // dereferenced without a check.
    QString pairOf(const SettlementMember& m, const QString& table1)
    {
        const auto r = fx.main().first(QStringLiteral("SELECT %1, %2 FROM %3 WHERE table1 = ?")
                                           .arg(m.settledColumn, m.markColumn, m.kind->headTable),
                                       {table1});
        return r->value(0).toString() + u':' + r->value(1).toString();
    }
    // The numbers in the document grid, from top to bottom.
    QStringList documents()
    {
        QStringList out;
        auto* g = find<QTableView>("dj_grid");
        for (int r = 1; r <= testkit::gridRows(g); ++r) out << testkit::gridCell(g, r, 2);
        return out;
    }
};

const SettlementMember* const kPartySide[] = {&zhuanguiYfkCompany(), &zhuanguiYskSaler(), &salerYfkCompany(), &salerYskSaler()};

} // namespace

TEST_F(PartySideFormTest, OpensMaximisedWithItsCaptionsAndDateColumn)
{
    for (const SettlementMember* m : kPartySide) {
        SCOPED_TRACE(m->window.toStdString());
        // Party 1 is the one headOf() stores by default, so its name is expected in la_sup.
        partyOf(*m, 1, "东方");
        headOf(*m, m->kind->prefix + "00001", "是", {600});
        // A day other than the one headOf() writes, so the grid must be reading this member's own
        // date column.
        fx.main().run(QStringLiteral("UPDATE %1 SET %2 = '2026-06-09'").arg(m->kind->headTable, m->kind->dateColumn));
        open(m->window.toUtf8().constData());
        // Window states are combined flags, so the bit is tested instead of comparing for
        // equality.
        EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(w->windowTitle(), m->captions.window);
        // In these windows the heading repeats the window caption.
        EXPECT_EQ(label("labhead"), m->captions.window);
        EXPECT_EQ(label("Label8"), m->captions.paid);
        EXPECT_EQ(label("Label9"), m->captions.party);
        EXPECT_EQ(label("la_sup"), "东方");
        EXPECT_EQ(label("lab_yfje"), "￥600.00");
        auto* grid = find<QTableView>("dj_grid");
        // Qt counts header sections from 0 and gridCell() counts from 1, so section 2 here and
        // column 3 below are the same column.
        EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), m->captions.dateList);
        EXPECT_EQ(testkit::gridCell(grid, 1, 3), "2026-06-09");
        EXPECT_EQ(find<QLabel>("labhead")->font().family(), "宋体");
        testkit::closeWindow(window);
        // Lets the next window insert party 1 again even when it uses the same party table.
        fx.main().run(QStringLiteral("DELETE FROM %1").arg(m->kind->party.table));
    }
}

TEST_F(PartySideFormTest, WithoutTheRightNoKeyCanBeUsedButTheListsWork)
{
    module1().gRightCw = false;
    for (const SettlementMember* m : kPartySide) {
        SCOPED_TRACE(m->window.toStdString());
        headOf(*m, m->kind->prefix + "00001", "是", {600});
        open(m->window.toUtf8().constData());
        auto* bar = find<QToolBar>("Toolbar1");
        // Asks the buttons and not the actions: a button is disabled along with its toolbar, while
        // its action may still report itself enabled.
        for (const char* k : {"save", "cancel", "add", "edit", "del", "sql", "reflash", "print", "jizhang", "exit"})
            EXPECT_FALSE(bar->widgetForAction(key(k))->isEnabled()) << k;
        // Choosing an option must still reload the list and the totals.
        testkit::click(find<QRadioButton>("op_wjz"));
        EXPECT_EQ(documents(), QStringList{m->kind->prefix + "00001"});
        EXPECT_EQ(label("lab_yfje"), "￥600.00");
        testkit::closeWindow(window);
    }
}

TEST_F(PartySideFormTest, PaymentsEditsDeletesAndSettling)
{
    const auto& m = zhuanguiYskSaler();
    headOf(m, "ZGXS00001", "是", {600});
    open("zhuangui_ysk_saler");
    // Nothing chosen: this window warns "操作错误".
    addPayment("200");
    key("edit")->trigger();
    EXPECT_EQ(fx.messages().last(), "操作错误");
    EXPECT_EQ(fx.messages().shown().back().icon, msgbox::Icon::Warning);
    key("add")->trigger();
    // 600 due less the 200 just paid.
    EXPECT_EQ(find<QLineEdit>("yfje")->text(), "400.00");
    key("cancel")->trigger();

    // In the first row 600.01 is one cent above the due amount, which is enough for the question,
    // and the No stores nothing. In the second a kind made of blanks is refused after the save
    // question, so the excess question is never reached.
    const struct {
        const char* type;
        const char* due;
        const char* paid;
        QStringList messages;
        QStringList stored;
    } saves[] = {
        {"现金", "600.00", "600.01", {"确定要保存数据吗?", "您录入的实际金额大于应收金额是否继续保存"}, {"200"}},
        {"  ", "400.00", "100", {"确定要保存数据吗?", "增加内容错误,请检查录入是否正确"}, {"200"}},
    };
    for (const auto& c : saves) {
        key("add")->trigger();
        // The due amount is set in the box directly, to control what the paid amount is compared
        // with.
        find<QLineEdit>("yfje")->setText(c.due);
        find<QComboBox>("Cb_type")->setEditText(QString::fromUtf8(c.type));
        find<QLineEdit>("sjje")->setText(c.paid);
        // The messages of each round are compared as a whole list, so the earlier ones are
        // dropped.
        fx.messages().clear();
        fx.messages().answerYes();
        fx.messages().answerNo();
        key("save")->trigger();
        EXPECT_EQ(fx.messages().texts(), c.messages) << c.paid;
        // Still only the first payment of 200 in both rounds.
        EXPECT_EQ(paidOf(m), c.stored);
        key("cancel")->trigger();
    }
    fx.messages().clear();

    // The edit shows the row as stored, trimmed; a type of blanks is kept.
    fx.main().run("UPDATE zhuangui_ysk_saler SET moneny = 1234.5, y_moneny = 200, type = ' 现金 '");
    testkit::selectRow(find<QTableView>("yfk_grid"), 1);
    key("edit")->trigger();
    // The box shows the amount stored with the payment, 1234.5, and not one worked out from the
    // document's 600.
    EXPECT_EQ(find<QLineEdit>("yfje")->text(), "1234.50");
    EXPECT_EQ(find<QLineEdit>("sjje")->text(), "200.00");
    EXPECT_EQ(find<QComboBox>("Cb_type")->currentText(), "现金");
    // Adding refuses such a kind, as the second case above shows; changing a payment accepts it
    // and stores the blanks untrimmed.
    find<QComboBox>("Cb_type")->setEditText("  ");
    fx.messages().answerYes();
    key("save")->trigger();
    EXPECT_EQ(fx.main().value("SELECT type FROM zhuangui_ysk_saler").toString(), "  ");

    // Delete 200 of 600 paid.
    addPayment("400");
    // 200 + 400, so the document is now fully paid.
    EXPECT_EQ(label("lab_sjje"), "￥600.00");
    testkit::selectRow(find<QTableView>("yfk_grid"), 1);
    fx.messages().answerYes();
    key("del")->trigger();
    // Only the chosen payment of 200 went; the 400 stays.
    EXPECT_EQ(label("lab_sjje"), "￥400.00");

    fx.messages().answerYes();
    key("jizhang")->trigger();
    // 400 paid against 600 due, so it is settled as unequal.
    EXPECT_EQ(pairOf(m, "ZGXS00001"), "是:F");
}

TEST_F(PartySideFormTest, SettlingMarksInCents)
{
    // As doubles 0.1 + 0.2 is slightly more than 0.3 and would be marked F; in cents 10 + 20
    // equals 30, hence T. The second row is short by 200 and gets F.
    const struct {
        const SettlementMember* m;
        const char* number;
        double due;
        std::initializer_list<double> paid;
        const char* pair;
    } cases[] = {
        {&zhuanguiYfkCompany(), "ZGJH00001", 0.3, {0.1, 0.2}, "是:T"},
        {&salerYskSaler(), "JXSXS00001", 600, {400}, "是:F"},
    };
    for (const auto& c : cases) {
        const qint64 no1 = headOf(*c.m, c.number, "是", {c.due});
        for (double p : c.paid) payOf(*c.m, no1, c.number, p);
        open(c.m->window.toUtf8().constData());
        while (fx.messages().pendingAnswers() < 2) fx.messages().answerYes();
        key("jizhang")->trigger();
        EXPECT_EQ(pairOf(*c.m, c.number), c.pair);
        testkit::closeWindow(window);
    }
    // Without payments the empty-payments question comes first, then the refusal.
    const auto& m = salerYfkCompany();
    headOf(m, "JXSJH00001", "是", {0});
    // Already settled before the window opens, in the columns this member uses for the flag and
    // the mark.
    fx.main().run("UPDATE saler_head SET flag2 = '是', mark1 = 'T'");
    open("saler_yfk_company");
    fx.messages().clear();
    // Only the question about the empty payments is answered; the refusal that follows asks
    // nothing.
    fx.messages().answerYes();
    key("jizhang")->trigger();
    EXPECT_EQ(fx.messages().texts(), (QStringList{"应付款现在为空！是否继续记帐，记帐后不能修改", "此单据号已经记帐过"}));
    fx.messages().clear();
}

TEST_F(PartySideFormTest, TheQueryFrame)
{
    const auto& m = zhuanguiYfkCompany();
    partyOf(m, 1, "东方");
    partyOf(m, 2, "西湖");
    const qint64 a = headOf(m, "ZGJH00012", "是", {600}, "1");
    // A reversal of the first document, tied to it by the number before the suffix.
    const qint64 b = headOf(m, "ZGJH00012_1", "冲", {-100}, "1");
    headOf(m, "ZGJH00013", "是", {50}, "2");
    payOf(m, a, "ZGJH00012", 100);
    payOf(m, b, "ZGJH00012_1", 50);
    open("zhuangui_yfk_company");
    // The conditions apply together: ZGJH00013 is found with its own party and not with the other.
    // Searching for the reversal lists that document alone but shows both payments of its group. A
    // quote or a "%" is matched as plain text, so neither widens the search.
    const struct {
        const char *number, *date, *party;
        QStringList found;
        int payments;
    } cases[] = {
        {"ZGJH00012_1", "", "", {"ZGJH00012_1"}, 2},
        {"ZGJH00013", "2026-05-01", "西湖", {"ZGJH00013"}, 0},
        {"ZGJH00013", "2026-05-01", "东方", {}, 0},
        {"", "", "无此人", {}, 0},
        {"x' or '1'='1", "", "", {}, 0},
        {"%", "", "%", {}, 0},
    };
    for (const auto& c : cases) {
        fx.messages().clear();
        key("sql")->trigger();
        find<QComboBox>("cx_cb_dh")->setEditText(QString::fromUtf8(c.number));
        find<QLineEdit>("txt_query_date")->setText(c.date);
        find<QComboBox>("cb_saler")->setEditText(QString::fromUtf8(c.party));
        testkit::click(find<QWidget>("queryokcmd"));
        EXPECT_EQ(documents(), c.found) << c.number << c.party;
        // A query that finds nothing must also empty the payment grid, or the payments of the
        // round before would still show.
        EXPECT_EQ(testkit::gridRows(find<QTableView>("yfk_grid")), c.payments) << c.number << c.party;
        // An empty result is shown by the empty lists alone, without a message.
        EXPECT_TRUE(fx.messages().texts().isEmpty()) << c.number << c.party;
    }
}

TEST_F(PartySideFormTest, KeysWithoutAnOperationDoNothing)
{
    const auto& m = salerYfkCompany();
    headOf(m, "JXSJH00001", "是", {600});
    open("saler_yfk_company");
    // Calls the handler directly with names that have no toolbar key or no effect. Names are
    // compared with their case: "SAVE" and "Exit" are not "save" and "exit".
    for (const char* k : {"chonghong", "print", "Exit", "SAVE", "nothing"}) w->Toolbar1_ButtonClick(k);
    EXPECT_TRUE(fx.messages().texts().isEmpty());
    // The window is still browsing.
    EXPECT_TRUE(key("add")->isEnabled());
    // The same call with a real name does open an entry, so the silence above was not due to the
    // way of calling.
    w->Toolbar1_ButtonClick("add");
    EXPECT_TRUE(key("save")->isEnabled());
}

TEST_F(PartySideFormTest, TabFollowsTheWindowsOrder)
{
    headOf(salerYfkCompany(), "JXSJH00001", "是", {600});
    open("saler_yfk_company");
    const QStringList order = salerYfkCompany().focusOrder;
    // Walk the chain from the first control, keeping the named controls.
    QStringList seen;
    // The walk starts at this control, so it has to be the first name in the member's focus order
    // for the lists to match.
    QWidget* at = find<QWidget>("cb_oldnum");
    // Qt's focus chain is a ring, so a missing control would keep the walk going round; the guard
    // ends it.
    for (int guard = 0; guard < 500 && seen.size() < order.size(); ++guard) {
        // The chain also runs through inner widgets and containers, which are passed over, and a
        // control met twice in a row is noted once.
        if (order.contains(at->objectName()) && (seen.isEmpty() || seen.back() != at->objectName()))
            seen << at->objectName();
        at = at->nextInFocusChain();
    }
    // Compares both the order and the completeness: a control the walk never met leaves the list
    // short.
    EXPECT_EQ(seen, order);
}
