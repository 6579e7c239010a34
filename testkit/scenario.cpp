/*
 * Turns the lines of a scenario file into actions and checks on the program's windows, databases
 * and message boxes, and records an outcome for each step. A FileRun starts a fresh world, matches
 * a line to the longest registered verb and calls that verb's handler with the rest of the line. A
 * handler fails its step by throwing, and the steps after it still run. The verb table is shared
 * by the whole process, while ScenarioContext holds the state of one world. A step that opens a
 * pop-up menu may run the next step inside itself, so execution can nest.
 */
#include "testkit/scenario.h"

#include "platform/db/database.h"
#include "shell/assistant.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/windowregistry.h"
#include "testkit/windows.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemModel>
#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QTextStream>
#include <algorithm>
#include <optional>

namespace testkit {

// ---------------------------------------------------------------- context

void ScenarioContext::fresh()
{
    // Windows are closed and events settled while the old fixture still stands, since the windows
    // were opened over it.
    shell::unloadAllWindows();
    shell::hideAssistant();
    settle();
    // The explicit reset destroys the old fixture before the next is built. Assigning alone would
    // construct the new one while the old one was still alive.
    fixture_.reset();
    fixture_ = std::make_unique<Fixture>();
    // Each box takes the activation from the window under it while it is
    // up and gives it back when it closes, as a real modal box does.
    fixture_->messages().whileUp = [] { passActivationThroughBox(); };
    shell::setToday({});
    // taken_ is a position in the fixture's list of shown boxes and answerLines_ mirrors its queue
    // of answers, so both must start again with a new fixture.
    taken_ = 0;
    answerLines_.clear();
    // The program stands at its main window after login: windows open in
    // its frame, as the menus open them.
    if (shell::isRegistered(QStringLiteral("frmMain"))) openWindow(QStringLiteral("frmMain"));
}

db::Database& ScenarioContext::database(const QString& name)
{
    if (name == QLatin1String("main")) return shell::mainDb();
    if (name == QLatin1String("product")) return shell::productDb();
    if (name == QLatin1String("base")) return shell::baseDb();
    throw StepError(QStringLiteral("no database \"%1\" (main, product or base)").arg(name));
}

std::vector<msgbox::Shown> ScenarioContext::untakenMessages() const
{
    const auto& shown = fixture_->messages().shown();
    // Boxes are taken from the front, so the untaken ones are the tail from taken_. The caller
    // gets copies, which stay valid when more boxes are shown.
    return {shown.begin() + std::min(taken_, shown.size()), shown.end()};
}

msgbox::Shown ScenarioContext::takeMessage()
{
    const auto& shown = fixture_->messages().shown();
    // Boxes come out oldest first: with three shown and taken_ at 1, this returns the second and
    // leaves taken_ at 2.
    if (taken_ >= shown.size()) throw StepError(QStringLiteral("no message was shown"));
    return shown[taken_++];
}

void ScenarioContext::answer(msgbox::Answer a, int line)
{
    // The answer and its line number are queued together. The two queues must grow in step,
    // because consumedAnswerLines compares their lengths to learn which answers were used.
    fixture_->messages().answer(a);
    answerLines_.push_back(line);
}

int ScenarioContext::consumedAnswerLines(std::vector<int>* lines)
{
    int used = 0;
    while (answerLines_.size() > fixture_->messages().pendingAnswers()) {
        if (lines) lines->push_back(answerLines_.front());
        answerLines_.pop_front();
        ++used;
    }
    return used;
}

std::vector<int> ScenarioContext::dropPendingAnswers()
{
    // Used answers are removed first, so what remains in the deque is exactly the lines whose
    // answers nobody asked for.
    consumedAnswerLines(nullptr);
    std::vector<int> left(answerLines_.begin(), answerLines_.end());
    answerLines_.clear();
    // The script's own queue goes with its world, which is replaced next.
    return left;
}

std::vector<msgbox::Shown> ScenarioContext::unansweredSince(size_t* seen) const
{
    std::vector<msgbox::Shown> out;
    const auto& shown = fixture_->messages().shown();
    // The caller's position moves past answered boxes as well, so a box is looked at once. It has
    // to be set back to 0 when the fixture is replaced, as FileRun::run does on a `fresh` step.
    for (; *seen < shown.size(); ++*seen)
        if (shown[*seen].unanswered) out.push_back(shown[*seen]);
    return out;
}

// ---------------------------------------------------------------- verbs

namespace {

QMap<QString, VerbHandler>& verbs()
{
    // A local static is built on first use, so a verb can be registered before anything else here
    // has run.
    static QMap<QString, VerbHandler> map;
    return map;
}

// WINDOW.CONTROL -> (window, control); WINDOW alone -> (window, "").
std::pair<QString, QString> splitPath(const QString& path)
{
    // Only the first dot splits: "frmMain.tools.Save" gives ("frmMain", "tools.Save"), and resolve
    // works out the rest.
    const int dot = path.indexOf(u'.');
    if (dot < 0) return {path, {}};
    return {path.left(dot), path.mid(dot + 1)};
}

// WINDOW.TOOLBAR.KEY or WINDOW.CONTROL. A window's name holds no ".", but a
// key or a control may ("请单击..."): a toolbar of the window named by the
// text up to some "." with a key named by the rest is that key; otherwise
// the whole rest names a control.
QObject* resolve(const QString& path)
{
    const auto [win, rest] = splitPath(path);
    QString toolbar;
    // For a rest of "a.b.c" this tries toolbar "a" with key "b.c", then toolbar "a.b" with key
    // "c". The first toolbar that exists is remembered for the error message, even though the key
    // was not found in it.
    for (int dot = rest.indexOf(u'.'); dot > 0; dot = rest.indexOf(u'.', dot + 1)) {
        if (QAction* key = findToolbarKey(win, rest.left(dot), rest.mid(dot + 1))) return key;
        if (toolbar.isEmpty() && window(win)->findChild<QToolBar*>(rest.left(dot))) toolbar = rest.left(dot);
    }
    try {
        return control(win, rest);
    } catch (const StepError&) {
        // With no toolbar matched, the control's own error is the better one to report.
        if (toolbar.isEmpty()) throw;
        return toolbarKey(win, toolbar, rest.mid(toolbar.size() + 1)); // names the missing key
    }
}

int number(const QString& s, const char* what)
{
    bool ok = false;
    const int n = s.toInt(&ok);
    if (!ok) throw StepError(QStringLiteral("%1 \"%2\" is not a number").arg(QLatin1String(what), s));
    return n;
}

void compare(const QString& what, const QString& actual, const QString& expected)
{
    if (actual != expected) throw StepError(QStringLiteral("%1 is \"%2\", expected \"%3\"").arg(what, actual, expected));
}

// "main: TEXT" -> ("main", "TEXT")
std::pair<QString, QString> splitDatabase(const QString& argument)
{
    // The first colon ends the database name, so the statement may hold colons itself, as in a
    // time literal '10:30'.
    const int colon = argument.indexOf(u':');
    if (colon < 0) throw StepError(QStringLiteral("expected main|product|base: STATEMENT"));
    return {argument.left(colon).trimmed(), argument.mid(colon + 1).trimmed()};
}

// simplified() leaves single spaces between words, which is the form splitVerb builds to look a
// verb up. Registering a name again replaces its handler.
void addVerb(const QString& verb, VerbHandler handler) { verbs().insert(verb.simplified(), std::move(handler)); }

// expect message "TEXT" [title "TITLE"] [icon none|information|question|warning|critical]
void expectMessage(ScenarioContext& c, const QString& a)
{
    static const QMap<QString, msgbox::Icon> icons{{"none", msgbox::Icon::None},
                                                   {"information", msgbox::Icon::Information},
                                                   {"question", msgbox::Icon::Question},
                                                   {"warning", msgbox::Icon::Warning},
                                                   {"critical", msgbox::Icon::Critical}};
    const QStringList w = splitArguments(a);
    const char* form = "expect message \"TEXT\" [title \"TITLE\"] [icon none|information|question|warning|critical]";
    // The text plus name and value pairs make an odd count. This also turns away an empty
    // argument, so w[0] and each w[i + 1] below exist.
    if (w.size() % 2 != 1) throw StepError(QStringLiteral("expected: ") + QString::fromUtf8(form));
    std::optional<QString> title;
    std::optional<msgbox::Icon> icon;
    for (int i = 1; i < w.size(); i += 2) {
        if (w[i] == QLatin1String("title")) title = w[i + 1];
        else if (w[i] == QLatin1String("icon") && icons.contains(w[i + 1])) icon = icons.value(w[i + 1]);
        else throw StepError(QStringLiteral("expected: ") + QString::fromUtf8(form));
    }
    // The form is checked before a box is taken, so a malformed step uses none up. A box that
    // fails the comparisons stays taken, and the next `expect message` looks at the one after it.
    const msgbox::Shown shown = c.takeMessage();
    compare(QStringLiteral("the message"), shown.text, w[0]);
    if (title) compare(QStringLiteral("the title"), shown.title, *title);
    // Icons are compared by their names so that the error shows words instead of enum values.
    if (icon) compare(QStringLiteral("the icon"), icons.key(shown.icon), icons.key(*icon));
}

void registerDateAndChartVerbs();

void registerCoreVerbs()
{
    // Both registerScenarioVerb and runScenarioFiles come through here. Running once keeps the
    // second call from putting a core handler back over one that a library registered under the
    // same name.
    static bool done = false;
    if (done) return;
    done = true;
    registerDateAndChartVerbs();
    addVerb("fresh", [](ScenarioContext& c, const QString&) { c.fresh(); });
    addVerb("sql", [](ScenarioContext& c, const QString& a) {
        const auto [name, statement] = splitDatabase(a);
        try {
            c.database(name).exec(statement);
        } catch (const db::DbError& e) {
            throw StepError(e.message());
        }
    });
    addVerb("expect sql", [](ScenarioContext& c, const QString& a) {
        const auto [name, rest] = splitDatabase(a);
        // The first "=>" ends the query, and the expected side is cut at each "|". So a query
        // cannot contain "=>" nor an expected value "|", while SQL's || on the left is fine.
        const int arrow = rest.indexOf(QStringLiteral("=>"));
        if (arrow < 0) throw StepError(QStringLiteral("expected QUERY => V1 | V2 ..."));
        const QString query = rest.left(arrow).trimmed();
        QStringList expected = rest.mid(arrow + 2).split(u'|');
        for (QString& v : expected) v = v.trimmed();
        std::vector<QVariantList> rows;
        try {
            rows = c.database(name).rows(query);
        } catch (const db::DbError& e) {
            throw StepError(e.message());
        }
        if (rows.empty()) throw StepError(QStringLiteral("the query gave no row"));
        QStringList actual;
        // NULL reads as an empty value, so a row of 1, NULL, 3 matches `1 | | 3`. Only the first
        // row counts, and the lists must also agree in length.
        for (const QVariant& v : rows.front()) actual << (v.isNull() ? QString() : v.toString());
        if (actual != expected)
            throw StepError(QStringLiteral("first row is %1, expected %2").arg(actual.join(" | "), expected.join(" | ")));
    });
    addVerb("open", [](ScenarioContext&, const QString& a) {
        openWindow(expectArguments(a, 1, "open WINDOW")[0]);
    });
    addVerb("close", [](ScenarioContext&, const QString& a) {
        closeWindow(expectArguments(a, 1, "close WINDOW")[0]);
    });
    addVerb("set", [](ScenarioContext&, const QString& a) {
        const QStringList w = expectArguments(a, 2, "set WINDOW.CONTROL \"TEXT\"");
        set(resolve(w[0]), w[1]);
    });
    addVerb("key", [](ScenarioContext&, const QString& a) {
        const QStringList w = expectArguments(a, 2, "key WINDOW.CONTROL KEY");
        pressKey(resolve(w[0]), w[1]);
    });
    addVerb("click", [](ScenarioContext&, const QString& a) {
        QObject* target = resolve(expectArguments(a, 1, "click WINDOW.CONTROL")[0]);
        // A menu item can be clicked only while its menu is up, as for a user; closedPopup
        // supplies the menu to name in the error.
        if (auto* item = qobject_cast<QAction*>(target))
            if (QMenu* popup = closedPopup(item)) throw StepError(popup->objectName() + QStringLiteral(" is not open"));
        click(target);
    });
    addVerb("right-click", [](ScenarioContext& c, const QString& a) {
        const QStringList w = expectArguments(a, 2, "right-click WINDOW.GRID ROW");
        // The callback runs while the menu is up, inside this step. FileRun sets popupOpened to
        // run a following click on the menu from there; it is empty outside a run, hence the test.
        rightClickRow(resolve(w[0]), number(w[1], "row"), [&c](QMenu* popup) {
            if (c.popupOpened) c.popupOpened(popup);
        });
    });
    addVerb("expect header", [](ScenarioContext&, const QString& a) {
        const QStringList w = expectArguments(a, 3, "expect header WINDOW.GRID COLUMN \"TEXT\"");
        const int col = number(w[1], "column");
        compare(QStringLiteral("%1 header %2").arg(w[0]).arg(col), gridHeader(resolve(w[0]), col), w[2]);
    });
    addVerb("select", [](ScenarioContext&, const QString& a) {
        const QStringList w = expectArguments(a, 2, "select WINDOW.GRID ROW");
        selectRow(resolve(w[0]), number(w[1], "row"));
    });
    addVerb("double-click", [](ScenarioContext&, const QString& a) {
        const QStringList w = expectArguments(a, 2, "double-click WINDOW.GRID ROW");
        doubleClickRow(resolve(w[0]), number(w[1], "row"));
    });
    addVerb("click header", [](ScenarioContext&, const QString& a) {
        const QStringList w = expectArguments(a, 2, "click header WINDOW.GRID COLUMN");
        clickHeader(resolve(w[0]), number(w[1], "column"));
    });
    addVerb("expect focus", [](ScenarioContext&, const QString& a) {
        const QString path = expectArguments(a, 1, "expect focus WINDOW.CONTROL")[0];
        QObject* c = resolve(path);
        if (!hasFocus(c)) {
            const QString at = focusName(c);
            throw StepError(at.isEmpty() ? QStringLiteral("no control has the focus")
                                         : QStringLiteral("the focus is in %1").arg(at));
        }
    });
    // expect enabled|disabled|visible|hidden|checked|unchecked WINDOW.CONTROL
    const std::pair<const char*, std::pair<bool (*)(QObject*), bool>> states[] = {
        {"enabled", {&isEnabled, true}},  {"disabled", {&isEnabled, false}}, {"visible", {&isShown, true}},
        {"hidden", {&isShown, false}},    {"checked", {&isChecked, true}},   {"unchecked", {&isChecked, false}},
    };
    // Opposite words share one query with a different wanted result: `expect hidden` passes when
    // isShown gives false. The handler copies name and test because it outlives this loop and its
    // table.
    for (const auto& [state, test] : states) {
        const QString name = QString::fromLatin1(state);
        addVerb(QStringLiteral("expect ") + name, [name, test](ScenarioContext&, const QString& a) {
            const QString path = expectArguments(a, 1, "expect STATE WINDOW.CONTROL")[0];
            if (test.first(resolve(path)) != test.second)
                throw StepError(QStringLiteral("%1 is not %2").arg(path, name));
        });
    }
    // runStep deals with this verb before any handler is called, but it must be registered all the
    // same, or splitVerb would not recognise the step.
    addVerb("answer", [](ScenarioContext&, const QString&) {
        // Handled by the runner, which knows the step's line.
    });
    addVerb("expect message", [](ScenarioContext& c, const QString& a) { expectMessage(c, a); });
    addVerb("expect no message", [](ScenarioContext& c, const QString& a) {
        expectArguments(a, 0, "expect no message");
        const auto left = c.untakenMessages();
        if (!left.empty()) throw StepError(QStringLiteral("a message was shown: \"%1\"").arg(left.front().text));
    });
    // This is reached only when no longer verb fits: `expect grid ...` and `expect message ...`
    // match their two-word names first.
    addVerb("expect", [](ScenarioContext&, const QString& a) {
        const QStringList w = expectArguments(a, 2, "expect WINDOW.CONTROL \"TEXT\"");
        compare(w[0], text(resolve(w[0])), w[1]);
    });
    addVerb("expect grid", [](ScenarioContext&, const QString& a) {
        const QStringList w = splitArguments(a);
        // The count is compared as text, so 5 rows match "5" but not "05". The row and column of
        // `cell` are parsed as numbers.
        if (w.size() == 3 && w[1] == QLatin1String("rows")) {
            compare(w[0] + QStringLiteral(" rows"), QString::number(gridRows(resolve(w[0]))), w[2]);
        } else if (w.size() == 5 && w[1] == QLatin1String("cell")) {
            const int r = number(w[2], "row"), col = number(w[3], "column");
            compare(QStringLiteral("%1 cell %2 %3").arg(w[0]).arg(r).arg(col), gridCell(resolve(w[0]), r, col), w[4]);
        } else {
            throw StepError(QStringLiteral("expected: expect grid WINDOW.GRID rows N | cell R C \"TEXT\""));
        }
    });
}

// ------------------------------------------------------ the program's date and charts

namespace {

// expect chart WINDOW.CHART title "TEXT" | type line|bar|pie|bar3d | points N
// | point P "LABEL" VALUE: read from the chart view, its series (named by
// type) and its model of visible points ("points": label, value).
void expectChart(const QString& a)
{
    const QStringList w = splitArguments(a);
    auto* view = w.isEmpty() ? nullptr : qobject_cast<QChartView*>(resolve(w[0]));
    if (!view) throw StepError(QStringLiteral("expected a chart: expect chart WINDOW.CHART ..."));
    // A chart without this model can still be checked for title and type; the two point forms then
    // end in the usage error below.
    const auto* points = view->findChild<QAbstractItemModel*>(QStringLiteral("points"));
    const QString what = w.value(1);
    if (what == QLatin1String("title") && w.size() == 3) {
        compare(w[0] + QStringLiteral(" title"), view->chart()->title(), w[2]);
    } else if (what == QLatin1String("type") && w.size() == 3) {
        // A chart without series has the type "", so the comparison fails with a readable message.
        const auto series = view->chart()->series();
        compare(w[0] + QStringLiteral(" type"), series.isEmpty() ? QString() : series.first()->objectName(), w[2]);
    } else if (what == QLatin1String("points") && w.size() == 3 && points) {
        compare(w[0] + QStringLiteral(" points"), QString::number(points->rowCount()), w[2]);
    } else if (what == QLatin1String("point") && w.size() == 5 && points) {
        const int p = number(w[2], "point");
        // Points are numbered from 1 in a scenario and from 0 in the model, so point 1 reads row
        // 0. Column 0 holds the label and column 1 the value.
        if (p < 1 || p > points->rowCount())
            throw StepError(QStringLiteral("the chart has %1 points").arg(points->rowCount()));
        compare(QStringLiteral("%1 point %2 label").arg(w[0]).arg(p), points->index(p - 1, 0).data().toString(), w[3]);
        bool ok = false;
        const double want = w[4].toDouble(&ok);
        const double got = points->index(p - 1, 1).data().toDouble();
        // Values may differ by half of the second decimal: for an expected 12.34, 12.344 passes
        // and 12.35 fails. Text that is not a number fails here too.
        if (!ok || std::abs(got - want) > 0.005)
            throw StepError(QStringLiteral("%1 point %2 is %3, expected %4").arg(w[0]).arg(p).arg(got).arg(w[4]));
    } else {
        throw StepError(QStringLiteral("expected: expect chart WINDOW.CHART title \"TEXT\" | type T | points N | "
                                       "point P \"LABEL\" VALUE"));
    }
}

} // namespace

void registerDateAndChartVerbs()
{
    addVerb("today", [](ScenarioContext&, const QString& a) {
        const QDate d = QDate::fromString(expectArguments(a, 1, "today \"yyyy-mm-dd\"")[0], Qt::ISODate);
        // A day that does not exist, such as 2023-02-30, parses to an invalid date and is refused
        // here. A date that is set holds until fresh() clears it.
        if (!d.isValid()) throw StepError(QStringLiteral("expected a date yyyy-mm-dd"));
        shell::setToday(d);
    });
    addVerb("expect chart", [](ScenarioContext&, const QString& a) { expectChart(a); });
}

struct Step {
    // Counted from 1 as in an editor; 0 stands for a file that could not be read.
    int line = 0;
    QString text;
    QString error; // "" when it passed
};

// Picks the longest registered verb the step begins with.
bool splitVerb(const QString& step, QString* verb, QString* argument)
{
    const QStringList words = step.split(u' ', Qt::SkipEmptyParts);
    // At most three words are tried, so a verb of four or more words would not be found. `expect
    // message "Hi"` fails as three words, then matches as `expect message`.
    for (int n = std::min<qsizetype>(3, words.size()); n >= 1; --n) {
        const QString candidate = words.mid(0, n).join(u' ');
        if (!verbs().contains(candidate)) continue;
        // The argument is the raw text after those n words.
        int pos = 0;
        // The position is walked through the raw step instead of joining the remaining words,
        // because joining would shrink runs of spaces inside quoted text.
        for (int i = 0; i < n; ++i) {
            while (pos < step.size() && step[pos].isSpace()) ++pos;
            pos += words[i].size();
        }
        *verb = candidate;
        *argument = step.mid(pos).trimmed();
        return true;
    }
    return false;
}

void runStep(ScenarioContext& ctx, Step& step)
{
    QString verb, argument;
    if (!splitVerb(step.text, &verb, &argument)) throw StepError(QStringLiteral("unknown step"));
    if (verb == QLatin1String("answer")) {
        const QString a = expectArguments(argument, 1, "answer yes|no")[0].toLower();
        if (a == QLatin1String("yes")) ctx.answer(msgbox::Answer::Yes, step.line);
        else if (a == QLatin1String("no")) ctx.answer(msgbox::Answer::No, step.line);
        else throw StepError(QStringLiteral("answer yes or no"));
        return;
    }
    // splitVerb has just found this verb in the table, so value() does not fall back to an empty
    // function.
    verbs().value(verb)(ctx, argument);
}

// One file's run: its steps in line order, each with its outcome.
class FileRun {
public:
    FileRun(ScenarioContext& ctx, QStringList lines) : ctx_(ctx), lines_(std::move(lines)) {}

    std::vector<Step> run()
    {
        // The context has no fixture until its first fresh(), and answers and messages are read
        // through it, so this must precede any step.
        ctx_.fresh();
        ctx_.popupOpened = [this](QMenu* popup) { chooseFromPopup(popup); };
        while (const auto step = nextStep()) {
            // Leftover answers are charged to their steps before the step replaces the world,
            // since their queue goes with it. The new world's list of boxes is empty, so seen_
            // returns to 0.
            if (step->text == QLatin1String("fresh")) {
                failAnswers(ctx_.dropPendingAnswers());
                seen_ = 0;
            }
            execute(*step);
        }
        failAnswers(ctx_.dropPendingAnswers());
        // The callback holds this FileRun, while the context lives on into the next file, so it
        // must not stay behind.
        ctx_.popupOpened = nullptr;
        return std::move(steps_);
    }

private:
    // The next step of the file, moving past it.
    std::optional<Step> nextStep()
    {
        for (; next_ < lines_.size(); ++next_) {
            const QString t = lines_[next_].trimmed();
            if (t.isEmpty() || t.startsWith(u'#')) continue;
            return Step{int(++next_), t, {}};
        }
        return std::nullopt;
    }

    void execute(Step step)
    {
        // The slot is reserved before the step runs so that outcomes stay in line order when
        // another step runs inside it. An index is kept because the nested push_back may move the
        // vector's elements.
        const size_t index = steps_.size();
        steps_.push_back(step); // a step run inside this one comes after it
        try {
            runStep(ctx_, step);
            settle();
        } catch (const StepError& e) {
            step.error = e.message();
        } catch (const std::exception& e) {
            step.error = QString::fromUtf8(e.what());
        }
        ctx_.consumedAnswerLines(nullptr);
        // seen_ moves on even when the step already has an error, and that error is kept. A nested
        // step gets here before the one enclosing it, so unanswered boxes up to then are charged
        // to the nested step.
        const auto unanswered = ctx_.unansweredSince(&seen_);
        if (step.error.isEmpty() && !unanswered.empty())
            step.error = QStringLiteral("question \"%1\" had no answer").arg(unanswered.front().text);
        steps_[index] = step;
        // A pop-up the step left up (one shown without waiting) serves the
        // next step the same way, then closes.
        if (QPointer<QMenu> popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // The chosen step may delete the menu, which turns the QPointer null, so it is tested
            // again before hiding.
            chooseFromPopup(popup);
            if (popup && popup->isVisible()) popup->hide();
        }
    }

    // While a pop-up a step opened is up, a next step that clicks one of its
    // items runs; any other step finds it closed.
    void chooseFromPopup(QMenu* popup)
    {
        const int at = next_;
        const auto step = nextStep();
        if (step && choosesFrom(step->text, popup)) {
            execute(*step);
            return;
        }
        next_ = at;
    }

    static bool choosesFrom(const QString& text, QMenu* popup)
    {
        QString verb, argument;
        if (!splitVerb(text, &verb, &argument) || verb != QLatin1String("click")) return false;
        // A path that does not resolve only means "not an item of this menu". The step then runs
        // on its own later and reports its error there.
        try {
            auto* item = qobject_cast<QAction*>(resolve(expectArguments(argument, 1, "click WINDOW.CONTROL")[0]));
            // Walking up the parents also accepts an item of a submenu, as long as the submenu
            // descends from this pop-up.
            for (QObject* p = item ? item->parent() : nullptr; p; p = p->parent())
                if (p == popup) return true;
        } catch (const StepError&) {
        }
        return false;
    }

    void failAnswers(const std::vector<int>& lines)
    {
        // An `answer` step passes when it runs and may be turned into a failure only here, so
        // outcomes are final once run() returns. An error already recorded is kept.
        for (int line : lines)
            for (Step& s : steps_)
                if (s.line == line && s.error.isEmpty()) s.error = QStringLiteral("its answer was never asked for");
    }

    ScenarioContext& ctx_;
    const QStringList lines_;
    int next_ = 0;      // line index of the next step
    size_t seen_ = 0;   // boxes checked for a missing answer
    std::vector<Step> steps_;
};

// Runs one file; returns its steps with their outcome, in line order.
std::vector<Step> runFile(ScenarioContext& ctx, const QString& path)
{
    QFile f(path);
    // An unreadable file counts as one failed step, so it shows in the totals and in the exit
    // code.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {{0, QString(), QStringLiteral("cannot be read")}};
    return FileRun(ctx, QString::fromUtf8(f.readAll()).split(u'\n')).run();
}

} // namespace

void registerScenarioVerb(const QString& verb, VerbHandler handler)
{
    // The core verbs go in first, so a handler given here for one of their names takes its place.
    registerCoreVerbs();
    addVerb(verb, std::move(handler));
}

QStringList splitArguments(const QString& argument)
{
    QStringList out;
    int i = 0;
    const int n = argument.size();
    while (i < n) {
        while (i < n && argument[i].isSpace()) ++i;
        if (i >= n) break;
        QString word;
        // A quoted word ends at its closing quote even with no space after it: "a"b gives two
        // words, a and b. Inside an unquoted word, quotes and backslashes are ordinary characters.
        if (argument[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar ch = argument[i++];
                if (ch == u'\\' && i < n) {
                    const QChar escaped = argument[i++];
                    // \n becomes a line break and any other escaped character stands for itself,
                    // which covers \" and \\.
                    word += escaped == u'n' ? QChar(u'\n') : escaped;
                }
                else if (ch == u'"') {
                    closed = true;
                    break;
                } else word += ch;
            }
            if (!closed) throw StepError(QStringLiteral("a quote is not closed"));
        } else {
            while (i < n && !argument[i].isSpace()) word += argument[i++];
        }
        // Added even when empty, so that "" counts as an argument; `set W.C ""` relies on it to
        // clear a control.
        out << word;
    }
    return out;
}

QStringList expectArguments(const QString& argument, int count, const char* form)
{
    const QStringList w = splitArguments(argument);
    if (w.size() != count) throw StepError(QStringLiteral("expected: ") + QString::fromUtf8(form));
    return w;
}

int runScenarioFiles(const QStringList& files, QTextStream& out)
{
    registerCoreVerbs();
    int passed = 0, failed = 0;
    // One context serves all files; each FileRun gives it a fresh world, so nothing set in one
    // file's world carries into the next.
    ScenarioContext ctx;
    for (const QString& file : files) {
        for (const Step& s : runFile(ctx, file)) {
            if (s.error.isEmpty()) {
                ++passed;
                continue;
            }
            ++failed;
            // One line per failed step: a line break in a text is written as in the file.
            out << file << ':' << s.line << ": " << (s.text.isEmpty() ? QString() : s.text + QStringLiteral(": "))
                << QString(s.error).replace(u'\n', QStringLiteral("\\n")) << '\n';
        }
    }
    // The last file's windows are closed while ctx still holds the fixture, which is destroyed on
    // return.
    shell::unloadAllWindows();
    shell::hideAssistant();
    settle();
    out << passed << " passed, " << failed << " failed\n";
    out.flush();
    // An empty list of files reports 0 passed, 0 failed and returns 0.
    return failed == 0 ? 0 : 1;
}

} // namespace testkit
