// The scenario runner itself: its output contract, its message and answer
// rules, and verbs added from outside.
#include "shell/shellwindows.h"
#include "shell/windowregistry.h"
#include "testkit/scenario.h"
#include "testkit/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A small window to drive: a box whose focus-out copies its text into a
// label, a box whose leaving is checked, a button that asks a question, one
// that shows a titled warning, a grid with a row pop-up, toolbars and a
// menu, and counters of its activations.
class Probe : public QWidget {
public:
    Probe()
    {
        auto* l = new QVBoxLayout(this);
        buildKeysAndMenu(l);
        box = new QLineEdit(this);
        box->setObjectName("Text1");
        copy = new QLineEdit(this);
        copy->setObjectName("Text2");
        copy->setReadOnly(true);
        checked = new QLineEdit(this);
        checked->setObjectName("Text3");
        checked->installEventFilter(this);
        l->addWidget(checked);
        auto* ask = new QPushButton("问", this);
        ask->setObjectName("Command1");
        auto* hidden = new QPushButton("藏", this);
        hidden->setObjectName("Command2");
        hidden->hide();
        auto* grid = new QTableWidget(2, 3, this);
        grid->setObjectName("DBGrid1");
        grid->setHorizontalHeaderLabels({"键", "乙", "丙"});
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) grid->setItem(r, c, new QTableWidgetItem(QString("r%1c%2").arg(r + 1).arg(c + 1)));
        grid->setColumnHidden(0, true); // the key column a user does not see
        auto* combo = new QComboBox(this);
        combo->setObjectName("Combo1");
        combo->addItems({"S001|甲", "S002|乙"});
        auto* check = new QCheckBox("含税", this);
        check->setObjectName("Check1");
        auto* tabs = new QTabWidget(this);
        tabs->setObjectName("SSTab1");
        tabs->addTab(new QWidget, "基本");
        tabs->addTab(new QWidget, "明细");
        for (QWidget* w : std::initializer_list<QWidget*>{box, copy, ask, hidden, grid, combo, check, tabs}) l->addWidget(w);
        connect(combo, &QComboBox::activated, this, [this, combo] { copy->setText(combo->currentText()); });
        connect(grid, &QTableWidget::currentCellChanged, this, [this](int r) { copy->setText(QString::number(r + 1)); });
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int r) { copy->setText(QString("双击 %1").arg(r + 1)); });
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int c) { copy->setText(QString("列 %1").arg(c + 1)); });
        box->installEventFilter(this);
        connect(ask, &QPushButton::clicked, this, [this] {
            copy->setText(msgbox::ask("继续吗？") ? "是" : "否");
        });
        auto* warn = new QPushButton("警", this);
        warn->setObjectName("Command3");
        l->addWidget(warn);
        connect(warn, &QPushButton::clicked, this, [this] {
            msgbox::info("第一行\n第二行", msgbox::Icon::Warning, "友情提示...");
            copy->setText(returns->text()); // what the window went through while the box was up
        });
        auto* twice = new QPushButton("两", this);
        twice->setObjectName("Command4");
        l->addWidget(twice);
        connect(twice, &QPushButton::clicked, this, [] {
            msgbox::info("一");
            msgbox::info("二");
        });
        // The row pop-up, opened as the document windows open theirs: the
        // right press runs it modal before the grid takes the press.
        auto* pop1 = new QMenu(this);
        pop1->setObjectName("pop1");
        QAction* del = pop1->addAction("删行");
        del->setObjectName("删行");
        connect(del, &QAction::triggered, this, [this, grid] { said->setText(QString("删 %1").arg(grid->currentRow() + 1)); });
        grid->viewport()->installEventFilter(this);
        rows = grid;
        popup = pop1;
        for (QLabel** label : {&said, &activations, &returns}) {
            *label = new QLabel(this);
            l->addWidget(*label);
        }
        said->setObjectName("Label3");
        activations->setObjectName("Label1");
        returns->setObjectName("Label2");
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == box && e->type() == QEvent::FocusOut) copy->setText(box->text().toUpper());
        // "错" is refused and the focus put back; the check keeps still while
        // its own box has the activation.
        if (o == checked && e->type() == QEvent::FocusOut && !checking && checked->text() == "错") {
            checking = true;
            msgbox::info("不对");
            checked->setFocus();
            checking = false;
        }
        if (o == rows->viewport() && e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
            popup->exec(QCursor::pos());
        return false;
    }
    // Every activation counts; those after a modal box count apart, as the
    // windows that keep a box's return from their activation rule tell them.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowDeactivate) modalUp = QApplication::activeModalWidget() != nullptr;
        if (e->type() == QEvent::WindowActivate) {
            activations->setText(QString("激活 %1").arg(++activated));
            if (modalUp) returns->setText(QString("盒后 %1").arg(++returned));
            modalUp = false;
        }
        return QWidget::event(e);
    }
    QLineEdit* box;
    QLineEdit* copy;
    QLineEdit* checked;
    bool checking = false;

private:
    // Toolbar1 with a key that holds dots and a key that shares its name
    // with a menu item; Toolbar2 disabled as a whole.
    void buildKeysAndMenu(QVBoxLayout* l)
    {
        // The toolbars come first, so a plain search by name meets the key first.
        auto* keys = new QToolBar(this);
        keys->setObjectName("Toolbar1");
        auto* off = new QToolBar(this);
        off->setObjectName("Toolbar2");
        auto* bar = new QMenuBar(this);
        QMenu* file = bar->addMenu("文件");
        file->setObjectName("mnuFile");
        const std::tuple<QWidget*, const char*, const char*> actions[] = {
            {keys, "请单击...", "请单击"}, {keys, "save", "键"}, {file, "save", "菜单"}, {off, "k", "k"}};
        for (const auto& [owner, name, says] : actions) {
            auto* a = new QAction(name, owner);
            a->setObjectName(name);
            owner->addAction(a);
            connect(a, &QAction::triggered, this, [this, t = QString(says)] { said->setText(t); });
        }
        off->setEnabled(false);
        // A key that pops up a menu without waiting, as the navigation panel's do.
        auto* pop2 = new QMenu(this);
        pop2->setObjectName("pop2");
        QAction* item = pop2->addAction("甲项");
        item->setObjectName("甲项");
        connect(item, &QAction::triggered, this, [this] { said->setText("甲项"); });
        QAction* opener = keys->addAction("pop");
        opener->setObjectName("pop");
        connect(opener, &QAction::triggered, this, [pop2] { pop2->popup(QCursor::pos()); });
        l->setMenuBar(bar);
        l->addWidget(keys);
        l->addWidget(off);
    }
    QTableWidget* rows = nullptr;
    QMenu* popup = nullptr;
    QLabel* said = nullptr;
    QLabel* activations = nullptr;
    QLabel* returns = nullptr;
    int activated = 0, returned = 0;
    bool modalUp = false;
};

class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::registerShellWindows();
        shell::registerWindow("probe", [] { return new Probe; });
        shell::registerWindow("other", [] { return new QWidget; });
        shell::registerWindow("page", [] {
            auto* b = new QTextBrowser;
            b->setWindowTitle("帮助 - 目录");
            b->setHtml("<h1>目录</h1><p>正文</p>");
            return b;
        }, shell::Placement::TopLevel);
    }
    void TearDown() override
    {
        for (const char* name : {"probe", "other", "page"}) shell::unregisterWindow(name);
    }

    // Runs one scenario text; returns the exit code, the report in `out`.
    int run(const QString& text)
    {
        const QString path = dir.filePath(QString("s%1.scenario").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        output.clear();
        QTextStream stream(&output);
        return testkit::runScenarioFiles({path}, stream);
    }
    QStringList lines() const { return output.trimmed().split('\n'); }

    QTemporaryDir dir;
    int files = 0;
    QString output;
};

TEST_F(ScenarioRunnerTest, WrongExpectationFailsItsStepAndTheRun)
{
    EXPECT_EQ(run("expect sql main: SELECT COUNT(*) FROM company_base => 1\n"), 1);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_TRUE(lines()[0].endsWith(":1: expect sql main: SELECT COUNT(*) FROM company_base => 1: first row is 0, expected 1"))
        << qPrintable(lines()[0]);
    EXPECT_EQ(lines()[1], "0 passed, 1 failed");
}

TEST_F(ScenarioRunnerTest, PassingFileCountsEveryStep)
{
    EXPECT_EQ(run("# comment\n"
                  "sql main: INSERT INTO company_base (name, fax) VALUES ('本公司', NULL)\n"
                  "\n"
                  "expect sql main: SELECT name, fax FROM company_base => 本公司 | \n"
                  "open probe\n"
                  "set probe.Text1 \"abc\"\n"
                  "expect probe.Text2 \"ABC\"\n"
                  "set probe.Text1 \"甲 乙\"\n"
                  "expect probe.Text2 \"甲 乙\"\n"
                  "close probe\n"),
              0)
        << qPrintable(output);
    EXPECT_EQ(output, "8 passed, 0 failed\n");
}

TEST_F(ScenarioRunnerTest, ControlsAreSetAndReadAsAUserSeesThem)
{
    EXPECT_EQ(run("open probe\n"
                  "expect grid probe.DBGrid1 rows 2\n"
                  "expect grid probe.DBGrid1 cell 2 1 \"r2c2\"\n" // the hidden first column is not counted
                  "select probe.DBGrid1 2\n"
                  "expect probe.Text2 \"2\"\n"
                  "set probe.Combo1 \"S002|乙\"\n"
                  "expect probe.Text2 \"S002|乙\"\n"
                  "set probe.Check1 \"1\"\n"
                  "expect probe.Check1 \"含税\"\n"
                  "set probe.SSTab1 \"明细\"\n"
                  "expect probe.SSTab1 \"明细\"\n"
                  "set probe.Combo1 \"S003\"\n"
                  "expect grid probe.DBGrid1 cell 3 1 \"\"\n"
                  "expect header probe.DBGrid1 1 \"乙\"\n" // the hidden first column is not counted
                  "expect header probe.DBGrid1 2 \"乙\"\n"),
              1);
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 4) << qPrintable(output);
    EXPECT_TRUE(l[0].endsWith(":12: set probe.Combo1 \"S003\": Combo1 has no item \"S003\""));
    EXPECT_TRUE(l[1].endsWith(":13: expect grid probe.DBGrid1 cell 3 1 \"\": DBGrid1 has no cell 3 1"));
    EXPECT_TRUE(l[2].endsWith(":15: expect header probe.DBGrid1 2 \"乙\": probe.DBGrid1 header 2 is \"丙\", expected \"乙\""))
        << qPrintable(l[2]);
    EXPECT_EQ(l[3], "12 passed, 3 failed");
    auto* check = shell::findWindow("probe");
    EXPECT_EQ(check, nullptr); // the run ends with every window closed
}

TEST_F(ScenarioRunnerTest, FocusStatesAndGridGesturesAreSeen)
{
    EXPECT_EQ(run("open probe\n"
                  "click probe.Text1\n"
                  "expect focus probe.Text1\n"
                  "expect enabled probe.Command1\n"
                  "expect visible probe.Command1\n"
                  "expect hidden probe.Command2\n"
                  "expect unchecked probe.Check1\n"
                  "set probe.Check1 \"1\"\n"
                  "expect checked probe.Check1\n"
                  "double-click probe.DBGrid1 2\n"
                  "expect probe.Text2 \"双击 2\"\n"
                  "click header probe.DBGrid1 2\n" // the hidden first column is not counted
                  "expect probe.Text2 \"列 3\"\n"
                  "click probe.Text1\n"
                  "expect focus probe.Combo1\n"
                  "expect disabled probe.Command1\n"
                  "expect checked probe.Text1\n"
                  "click header probe.DBGrid1 3\n"),
              1);
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 5) << qPrintable(output);
    EXPECT_TRUE(l[0].endsWith(":15: expect focus probe.Combo1: the focus is in Text1")) << qPrintable(l[0]);
    EXPECT_TRUE(l[1].endsWith(":16: expect disabled probe.Command1: probe.Command1 is not disabled"));
    EXPECT_TRUE(l[2].endsWith(":17: expect checked probe.Text1: Text1 is no option or check box"));
    EXPECT_TRUE(l[3].endsWith(":18: click header probe.DBGrid1 3: DBGrid1 has no column 3"));
    EXPECT_EQ(l[4], "14 passed, 4 failed");
}

TEST_F(ScenarioRunnerTest, StepsThatAUserCouldNotTakeFail)
{
    EXPECT_EQ(run("open nowhere\n"
                  "open probe\n"
                  "click probe.Nothing\n"
                  "click probe.Command2\n"
                  "set probe.Text2 \"x\"\n"
                  "bogus step\n"),
              1);
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 6) << qPrintable(output);
    EXPECT_TRUE(l[0].endsWith("open nowhere: no window named nowhere"));
    EXPECT_TRUE(l[1].endsWith("click probe.Nothing: probe has no control Nothing"));
    EXPECT_TRUE(l[2].endsWith("click probe.Command2: Command2 is hidden"));
    EXPECT_TRUE(l[3].endsWith("set probe.Text2 \"x\": Text2 is read-only"));
    EXPECT_TRUE(l[4].endsWith("bogus step: unknown step"));
    EXPECT_EQ(l[5], "1 passed, 5 failed");
}

TEST_F(ScenarioRunnerTest, QuestionsNeedAnswersAndAnswersNeedQuestions)
{
    struct Case {
        const char* script;
        const char* report;
        int code;
    };
    const Case cases[] = {
        {"open probe\nanswer no\nclick probe.Command1\nexpect message \"继续吗？\"\nexpect probe.Text2 \"否\"\nexpect no message\n",
         "6 passed, 0 failed", 0},
        {"open probe\nclick probe.Command1\n", "1 passed, 1 failed", 1},             // asked with no answer
        {"open probe\nanswer yes\nexpect no message\n", "2 passed, 1 failed", 1},   // answer never asked for
        {"open probe\nanswer yes\nfresh\nexpect no message\n", "3 passed, 1 failed", 1},
        {"open probe\nanswer yes\nclick probe.Command1\nexpect no message\n", "3 passed, 1 failed", 1},
        {"expect message \"继续吗？\"\n", "0 passed, 1 failed", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(run(c.script), c.code);
        EXPECT_EQ(lines().last(), c.report) << qPrintable(output);
    }
    run("open probe\nclick probe.Command1\n");
    EXPECT_TRUE(lines()[0].endsWith("click probe.Command1: question \"继续吗？\" had no answer")) << qPrintable(output);
}

// Each case: the steps after "open probe", and the failure of its last step
// ("" when every step passes).
struct StepCase {
    const char* steps;
    const char* failure;
};

TEST_F(ScenarioRunnerTest, MessagesAreReadWithTheirTitleIconAndLineBreaks)
{
    const char* shown = "click probe.Command3\n";
    for (const StepCase& c : std::initializer_list<StepCase>{
             {"expect message \"第一行\\n第二行\" title \"友情提示...\" icon warning", ""},
             {"expect message \"第一行\\n第二行\" icon warning", ""},
             {"expect message \"第一行\\n第二行\" title \"Olvaro软件\"",
              "the title is \"友情提示...\", expected \"Olvaro软件\""},
             {"expect message \"第一行\\n第二行\" title \"友情提示...\" icon information",
              "the icon is \"warning\", expected \"information\""},
             // A line break in a report line is written as in the file: the report keeps one line per step.
             {"expect message \"第一行第二行\"", "the message is \"第一行\\n第二行\", expected \"第一行第二行\""},
             {"expect message \"第一行\\n第二行\" icon loud",
              "expected: expect message \"TEXT\" [title \"TITLE\"] [icon none|information|question|warning|critical]"},
         }) {
        SCOPED_TRACE(c.steps);
        run(QString("open probe\n") + shown + c.steps + "\n");
        EXPECT_TRUE(output.contains(c.failure)) << qPrintable(output);
        EXPECT_EQ(lines().last(), *c.failure ? "2 passed, 1 failed" : "3 passed, 0 failed") << qPrintable(output);
    }
}

TEST_F(ScenarioRunnerTest, APopupItemIsChosenOnlyWhileItsPopupIsUp)
{
    for (const StepCase& c : std::initializer_list<StepCase>{
             // Chosen inside the pop-up: the grid takes the press afterwards.
             {"select probe.DBGrid1 1\nright-click probe.DBGrid1 2\nclick probe.删行\nexpect probe.Label3 \"删 1\"", ""},
             {"right-click probe.DBGrid1 2\nexpect probe.Text2 \"2\"", ""},
             {"click probe.删行", "pop1 is not open"},
             {"right-click probe.DBGrid1 1\nexpect probe.Label3 \"\"\nclick probe.删行", "pop1 is not open"},
             {"click probe.Toolbar1.pop\nclick probe.甲项\nexpect probe.Label3 \"甲项\"", ""},
             {"click probe.Toolbar1.pop\nexpect probe.Label3 \"\"\nclick probe.甲项", "pop2 is not open"},
         }) {
        SCOPED_TRACE(c.steps);
        run(QString("open probe\n") + c.steps + "\n");
        const QString last = output.trimmed().split('\n').value(0);
        if (*c.failure) {
            EXPECT_TRUE(last.endsWith(c.failure)) << qPrintable(output);
        } else {
            EXPECT_TRUE(lines().last().endsWith(" 0 failed")) << qPrintable(output);
        }
    }
}

TEST_F(ScenarioRunnerTest, KeysAndMenuItemsAreFoundAndSeenAsAUserMeetsThem)
{
    for (const StepCase& c : std::initializer_list<StepCase>{
             {"click probe.Toolbar1.请单击...\nexpect probe.Label3 \"请单击\"", ""},
             {"click probe.save\nexpect probe.Label3 \"菜单\"", ""}, // the menu item, not the key
             {"click probe.Toolbar1.save\nexpect probe.Label3 \"键\"", ""},
             {"click probe.Toolbar1.请单击", "toolbar Toolbar1 has no key 请单击"},
             {"expect disabled probe.Toolbar2.k", ""}, // an enabled key on a disabled toolbar
             {"expect enabled probe.Toolbar2.k", "probe.Toolbar2.k is not enabled"},
             {"click probe.Toolbar2.k", "k is disabled"},
         }) {
        SCOPED_TRACE(c.steps);
        run(QString("open probe\n") + c.steps + "\n");
        if (*c.failure) {
            EXPECT_TRUE(lines().first().endsWith(c.failure)) << qPrintable(output);
        } else {
            EXPECT_TRUE(lines().last().endsWith(" 0 failed")) << qPrintable(output);
        }
    }
}

TEST_F(ScenarioRunnerTest, AScriptedBoxHandsTheActivationBackAsARealOneDoes)
{
    EXPECT_EQ(run("open probe\n"
                  "expect probe.Label1 \"激活 1\"\n"
                  "click probe.Command3\n"
                  "expect probe.Text2 \"盒后 1\"\n" // back before the box's call returned
                  "expect probe.Label1 \"激活 2\"\n" // back from the box, with a modal box seen up
                  "expect probe.Label2 \"盒后 1\"\n"
                  "click probe.Command4\n"
                  "expect probe.Label1 \"激活 4\"\n" // once per box
                  "expect probe.Label2 \"盒后 3\"\n"
                  "open other\n"
                  "click probe.Text1\n"
                  "expect probe.Label1 \"激活 5\"\n" // the user's return: no box
                  "expect probe.Label2 \"盒后 3\"\n"),
              0)
        << qPrintable(output);
}

// A refusal on leaving a box comes once, as for a user: the window is
// inactive only while the box is up, and the focus the check put back stays
// in the box through later steps.
TEST_F(ScenarioRunnerTest, ARefusalOnLeavingABoxIsShownOnce)
{
    EXPECT_EQ(run("open probe\n"
                  "set probe.Text3 \"错\"\n"
                  "expect message \"不对\"\n"
                  "expect no message\n"
                  "expect focus probe.Text3\n"
                  "expect probe.Label2 \"盒后 1\"\n"
                  "set probe.Text3 \"对\"\n"
                  "set probe.Text1 \"x\"\n"
                  "expect no message\n"),
              0)
        << qPrintable(output);
}

// "expect WINDOW" reads the window's caption, also of a window that is a
// page of text.
TEST_F(ScenarioRunnerTest, AWindowReadsAsItsCaption)
{
    EXPECT_EQ(run("open page\nexpect page \"帮助 - 目录\"\nexpect page \"目录\\n正文\"\n"), 1);
    EXPECT_TRUE(lines().first().endsWith("page is \"帮助 - 目录\", expected \"目录\\n正文\"")) << qPrintable(output);
    EXPECT_EQ(lines().last(), "2 passed, 1 failed");
}

TEST_F(ScenarioRunnerTest, OtherLibrariesAddVerbs)
{
    testkit::registerScenarioVerb("expect answer", [](testkit::ScenarioContext&, const QString& a) {
        if (testkit::expectArguments(a, 1, "expect answer \"TEXT\"")[0] != "42") throw testkit::StepError("not 42");
    });
    EXPECT_EQ(run("expect answer \"42\"\nexpect answer \"41\"\n"), 1);
    EXPECT_TRUE(lines()[0].endsWith(":2: expect answer \"41\": not 42"));
    EXPECT_EQ(lines()[1], "1 passed, 1 failed");
}

TEST(ScenarioArguments, QuotedWordsKeepBlanksAndEscapes)
{
    EXPECT_EQ(testkit::splitArguments(R"(w.c "a b" "say \"hi\"" x\y)"),
              (QStringList{"w.c", "a b", "say \"hi\"", "x\\y"}));
    EXPECT_EQ(testkit::splitArguments(R"("")"), QStringList{""});
    EXPECT_EQ(testkit::splitArguments(R"("一\n二" \n)"), (QStringList{"一\n二", "\\n"})); // a line break only inside quotes
    EXPECT_THROW(testkit::splitArguments(R"("open)"), testkit::StepError);
}

} // namespace
