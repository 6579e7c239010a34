// Two programs on one account set. A window reads a document, another
// program posts or deletes it, and the window's clerk goes on: every change
// that the document's new state forbids is refused inside its own
// transaction with the window's own message, and leaves both files as the
// other program left them. And a program entering the set while another
// holds its write lock neither waits nor fails; a writer that meets the
// lock is told in the users' language what to do.
#include "documents/counter_transfer.h"
#include "documents/delivery.h"
#include "documents/document_service.h"
#include "documents/documentwindows.h"
#include "documents/import_kinds.h"
#include "documents/import_service.h"
#include "documents/members.h"
#include "tests/documents/member_parties.h"
#include "documents/zhuangui_form.h"
#include "accounts/clear_data.h"
#include "accounts/login.h"
#include "platform/db/database.h"
#include "shell/changed_elsewhere.h"
#include "platform/db/files.h"
#include "shell/connections.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"
#include "testkit/cells.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <functional>

using testkit::TovalinTest;
using namespace documents;

namespace {

class AnotherProgramTest : public TovalinTest {
protected:
    // The other program: posts, reverses or deletes document no1 of the
    // member whose head table is `kind`; its exit code (3: refused).
    int other(const QString& kind, const char* what, qint64 no1)
    {
        QProcess p;
        p.start(QStringLiteral(KILL_AT_STATEMENT_EXE),
                {fx.programFolder(), testkit::kSetName, kind, what, QString::number(no1), "0"});
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the other program's " << what << " did not end";
        }
        if (p.exitStatus() != QProcess::NormalExit) ADD_FAILURE() << p.readAllStandardError().toStdString();
        return p.exitCode();
    }

    // Every row of every table of both files.
    testkit::Tables dump() { return testkit::readTables({{"main", &fx.main()}, {"product", &fx.product()}}); }
    static QString differences(const testkit::Tables& a, const testkit::Tables& b)
    {
        return testkit::differences(a, b, "now", "before");
    }

    void SetUp() override { seed(); }

    // Parties 7 and 8 of every member's roles, articles A1 and B1 in stock
    // everywhere.
    void seed()
    {
        addMemberParties(fx.main(), {7, 8});
        addArticlesInStock(fx, {"A1", "B1"});
    }

    // A document of the member (parties 7, and 8 for the second role) with
    // a line of A1 x 3 entered as the window enters it.
    qint64 document(const DocumentFormMember& m)
    {
        auto& d = fx.main();
        QStringList cols{"table1"};
        QVariantList args{"T900"};
        const QStringList ids{"7", "8"};
        int r = 0;
        for (const Party* p : {&m.party, &m.party1}) {
            if (p->present()) cols << p->headColumn, args << (p->headHoldsName ? QStringLiteral("P") + ids[r] : ids[r]);
            ++r;
        }
        const qint64 no1 = d.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(m.headTable, cols.join(','), QStringList(cols.size(), "?").join(',')),
                                 args)
                               .lastInsertId.toLongLong();
        DocumentService(d, fx.product(), m).writeLine(no1, entry("A1", "3"));
        return no1;
    }
    static LineEntry entry(const char* barcode, const char* qty) { return {"7|P7", barcode, "10", qty, "1", "8|P8"}; }

    qint64 lineOf(const DocumentFormMember& m, qint64 no1)
    {
        return fx.main().value(QStringLiteral("SELECT rowid FROM %1 WHERE no1 = ?").arg(m.lineTable), {QString::number(no1)})
            .toLongLong();
    }
};

struct Change {
    const char* what;
    // The refusal's text when the document was posted.
    QString Messages::*posted;
    const char* postedText; // when no member message names it
    std::function<void(DocumentService&, qint64 no1, qint64 line)> run;
    bool ofAParty = false; // a kind without a party has none to change
};

const QList<Change>& changes()
{
    static const QList<Change> all{
        {"a new line", &Messages::editPosted, "",
         [](DocumentService& s, qint64 no1, qint64) { s.writeLine(no1, {"7|P7", "B1", "10", "5", "1", "8|P8"}); }},
        {"a line merged into the stored one", &Messages::editPosted, "",
         [](DocumentService& s, qint64 no1, qint64) { s.writeLine(no1, {"7|P7", "A1", "10", "4", "1", "8|P8"}); }},
        {"a correction", &Messages::editPosted, "",
         [](DocumentService& s, qint64, qint64 line) { s.overwriteLine(line, {"7|P7", "A1", "10", "9", "1", "8|P8"}); }},
        {"a line deleted", nullptr, "你不能删除已经记帐的数据！",
         [](DocumentService& s, qint64, qint64 line) { s.deleteLine(line); }},
        {"the document deleted", &Messages::deletePosted, "",
         [](DocumentService& s, qint64 no1, qint64) { s.deleteDocument(no1); }},
        {"its remark", &Messages::editPosted, "",
         [](DocumentService& s, qint64 no1, qint64) { s.setMemo(no1, "改"); }},
        {"its date", &Messages::editPosted, "",
         [](DocumentService& s, qint64 no1, qint64) { s.setDate(no1, QDate(2026, 5, 5)); }},
        {"its party", &Messages::editPosted, "",
         [](DocumentService& s, qint64 no1, qint64) { s.setParty(no1, "8|P8"); }, true},
        {"a posting", &Messages::postPosted, "",
         [](DocumentService& s, qint64 no1, qint64) { s.vPostDocument(no1); }},
    };
    return all;
}

// What the window's change gives: "" when it went through, else the refusal.
QString attempt(const std::function<void()>& run)
{
    try {
        run();
    } catch (const DocumentChanged& e) {
        return e.guard.text.isEmpty() ? QStringLiteral("(silent)") : e.guard.text;
    }
    return {};
}
QString attempt(const Change& c, DocumentService& s, qint64 no1, qint64 line)
{
    return attempt([&] { c.run(s, no1, line); });
}

// The operations a window runs on the head its list shows.
struct OnShown {
    const char* what;
    std::function<void(DocumentService&, const Head& shown)> run;
};
const QList<OnShown> onShown{
    {"a posting", [](DocumentService& s, const Head& h) { s.vPostDocument(h); }},
    {"a reversal", [](DocumentService& s, const Head& h) { s.vReverseDocument(h); }},
    {"a deletion", [](DocumentService& s, const Head& h) { s.deleteDocument(h); }},
};

} // namespace

TEST_F(AnotherProgramTest, EveryChangeToADocumentPostedElsewhereIsRefusedAndWritesNothing)
{
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.headTable.toStdString());
        const qint64 no1 = document(m);
        const qint64 line = lineOf(m, no1);
        DocumentService window(fx.main(), fx.product(), m); // read before the other program posts
        ASSERT_EQ(other(m.headTable, "post", no1), 0);
        const auto posted = dump();
        for (const Change& c : changes()) {
            if (c.ofAParty && !m.party.present()) continue;
            const QString expected = c.posted ? m.messages.*c.posted : QString::fromUtf8(c.postedText);
            EXPECT_EQ(attempt(c, window, no1, line), expected) << c.what;
            const QString d = differences(dump(), posted);
            EXPECT_TRUE(d.isEmpty()) << c.what << " wrote into the posted document:\n" << d.left(3000).toStdString();
        }
        // The scanned-file import into it is refused the same way.
        QTemporaryDir dir;
        QFile f(dir.filePath("scan.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1,B1\r\n1,A1\r\n");
        f.close();
        const ImportResult r = ImportService(fx.main(), fx.product()).run(*findImportKind(m.import.kind), f.fileName(), no1);
        EXPECT_EQ(r.status, ImportResult::Status::Refused);
        EXPECT_EQ(r.error, m.messages.editPosted);
        EXPECT_TRUE(differences(dump(), posted).isEmpty()) << "the import wrote into the posted document";
        // A second reversal stays allowed.
        EXPECT_EQ(other(m.headTable, "reverse", no1), 0);
        EXPECT_EQ(other(m.headTable, "reverse", no1), 0);
    }
}

TEST_F(AnotherProgramTest, EveryChangeToADocumentDeletedElsewhereIsRefusedAndLeavesNoLineOrPendingBehind)
{
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.headTable.toStdString());
        const qint64 no1 = document(m);
        const qint64 line = lineOf(m, no1);
        DocumentService window(fx.main(), fx.product(), m);
        ASSERT_EQ(other(m.headTable, "delete", no1), 0);
        const auto deleted = dump();
        for (const Change& c : changes()) {
            if (c.ofAParty && !m.party.present()) continue;
            // The window is told that the document it shows is gone, whatever it changes.
            EXPECT_EQ(attempt(c, window, no1, line), shell::kChangedElsewhere) << c.what;
            const QString d = differences(dump(), deleted);
            EXPECT_TRUE(d.isEmpty()) << c.what << " wrote for the deleted document:\n" << d.left(3000).toStdString();
        }
        fx.main().exec(QStringLiteral("DELETE FROM %1").arg(m.headTable));
    }
}

// The set emptied under a window that lists an entered and a posted
// document: whatever the window does to either says the rows are gone and
// writes nothing, also once a new document has taken the posted one's no1
// and number and its line the rowid of the window's line (all start again
// after a clear).
TEST_F(AnotherProgramTest, EveryActionOnADocumentOfASetEmptiedUnderItsWindowSaysSoAndWritesNothing)
{
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.headTable.toStdString());
        DocumentService window(fx.main(), fx.product(), m);
        const qint64 posted = document(m);
        window.vPostDocument(posted);
        const qint64 entered = document(m);
        const qint64 line = lineOf(m, entered);
        const Head shownPosted = *window.head(posted), shownEntered = *window.head(entered);
        accounts::clearAccountSetData(fx.main(), fx.product(), "hash");
        const auto cleared = dump();
        const auto expectRefused = [&](const QString& refusal, const char* what, const testkit::Tables& before) {
            EXPECT_EQ(refusal, shell::kChangedElsewhere) << what;
            const QString d = differences(dump(), before);
            EXPECT_TRUE(d.isEmpty()) << what << " wrote:\n" << d.left(3000).toStdString();
        };
        for (const Change& c : changes())
            if (!c.ofAParty || m.party.present()) expectRefused(attempt(c, window, entered, line), c.what, cleared);
        for (const OnShown& op : onShown)
            for (const Head* shown : {&shownPosted, &shownEntered})
                expectRefused(attempt([&] { op.run(window, *shown); }), op.what, cleared);

        const qint64 renewed = window.vNewDocument(QDate(2026, 5, 5));
        ASSERT_EQ(renewed, posted);
        fx.main().exec(QStringLiteral("UPDATE %1 SET table1 = ? WHERE no1 = ?").arg(m.headTable),
                       {shownPosted.table1, renewed});
        // Its line of another barcode took the rowid of the line the window loaded.
        fx.main().exec(QStringLiteral("INSERT INTO %1 (rowid, no1, barcode, amount1) VALUES (?, ?, 'B1', 1)").arg(m.lineTable),
                       {line, QString::number(renewed)});
        // And the entered one's no1 went to a new entered document of its
        // own number, with a line: the same state, another document.
        const qint64 other = window.vNewDocument(QDate(2026, 5, 6));
        ASSERT_EQ(other, entered);
        ASSERT_NE(window.head(other)->table1, shownEntered.table1);
        fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, amount1) VALUES (?, 'B1', 1)").arg(m.lineTable),
                       {QString::number(other)});
        const auto withNew = dump();
        for (const OnShown& op : onShown)
            for (const Head* shown : {&shownPosted, &shownEntered})
                expectRefused(attempt([&] { op.run(window, *shown); }), op.what, withNew);
        expectRefused(attempt([&] { window.confirmCorrection(line, entry("A1", "9")); }), "a correction", withNew);
        expectRefused(attempt([&] { window.deleteLine(line, "A1"); }), "a line deleted", withNew);
        seed();
    }
}

// A window lists a document; another program posts it, reverses it, or
// both. The window's 冲红 books back only what its clerk saw: it says the
// rows changed and writes nothing. Refreshed, the window shows the document
// posted with its reversals, and may reverse it again.
TEST_F(AnotherProgramTest, AReversalOfADocumentPostedOrReversedSinceItsWindowListedItIsRefusedUntilRefreshed)
{
    struct Case {
        const char* name;
        bool listedPosted;
        std::vector<const char*> elsewhere; // the other program's steps, in order
        int reversalsBefore;                // reversals stored when the refreshed window reverses
    };
    const Case cases[] = {
        {"listed posted, another program reversed it", true, {"reverse"}, 1},
        {"listed entered, another program posted it", false, {"post"}, 0},
        {"listed entered, another program posted and reversed it", false, {"post", "reverse"}, 1},
    };
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        for (const Case& c : cases) {
            SCOPED_TRACE(m.headTable.toStdString() + ": " + c.name);
            DocumentService window(fx.main(), fx.product(), m);
            const qint64 no1 = document(m);
            if (c.listedPosted) window.vPostDocument(no1);
            const Head listed = *window.head(no1);
            for (const char* step : c.elsewhere) ASSERT_EQ(other(m.headTable, step, no1), 0) << step;
            const auto before = dump();
            EXPECT_EQ(attempt([&] { window.vReverseDocument(listed); }), shell::kChangedElsewhere);
            const QString d = differences(dump(), before);
            EXPECT_TRUE(d.isEmpty()) << "the stale reversal wrote:\n" << d.left(3000).toStdString();

            const Head refreshed = *window.head(no1);
            ASSERT_EQ(attempt([&] { window.vReverseDocument(refreshed); }), QString());
            const QString expected = QStringLiteral("T900_%1").arg(c.reversalsBefore + 1);
            EXPECT_EQ(fx.main().value(QStringLiteral("SELECT count(*) FROM %1 WHERE flag = '冲'").arg(m.headTable)).toInt(),
                      c.reversalsBefore + 1);
            EXPECT_FALSE(fx.main().value(QStringLiteral("SELECT 1 FROM %1 WHERE table1 = ? AND flag = '冲'").arg(m.headTable),
                                         {expected}).isNull()) << expected.toStdString();
            // Each case starts from no document of the kind (their numbers share one base).
            fx.main().exec(QStringLiteral("DELETE FROM %1").arg(m.headTable));
            fx.main().exec(QStringLiteral("DELETE FROM %1").arg(m.lineTable));
        }
    }
}

// The reversals of a head are told apart by the number after "_", which
// sorts as text ("T900_10" before "T900_2"): the window that listed the
// head reversed nine times is refused once another program made a tenth.
TEST_F(AnotherProgramTest, TheTenthReversalMadeElsewhereRefusesAWindowThatListedNine)
{
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.headTable.toStdString());
        DocumentService window(fx.main(), fx.product(), m);
        const qint64 no1 = document(m);
        window.vPostDocument(no1);
        for (int i = 0; i < 9; ++i) window.vReverseDocument(no1);
        const Head listed = *window.head(no1);
        ASSERT_EQ(other(m.headTable, "reverse", no1), 0);
        ASSERT_FALSE(fx.main().value(QStringLiteral("SELECT 1 FROM %1 WHERE table1 = 'T900_10'").arg(m.headTable)).isNull());
        const int heads = fx.main().value(QStringLiteral("SELECT count(*) FROM %1").arg(m.headTable)).toInt();
        EXPECT_EQ(attempt([&] { window.vReverseDocument(listed); }), shell::kChangedElsewhere);
        EXPECT_EQ(fx.main().value(QStringLiteral("SELECT count(*) FROM %1").arg(m.headTable)).toInt(), heads);
        accounts::clearAccountSetData(fx.main(), fx.product(), "hash");
        seed();
    }
}

// A head reversed once, listed again through the query frame (查单): the
// frame's list shows the reversals made so far, so 冲红 reverses it a second
// time; one made by another program after the frame listed it is refused.
TEST_F(AnotherProgramTest, AReversalOfAHeadTheQueryFrameListedGoesThroughUnlessReversedElsewhereSince)
{
    const struct {
        const char* name;
        bool reversedElsewhere; // after the frame listed it
        int reversals;          // then, of the head
    } cases[] = {
        {"nothing since", false, 2},
        {"reversed elsewhere since", true, 2},
    };
    module1().gRightCh = true;
    registerDocumentWindows();
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        for (const auto& c : cases) {
            SCOPED_TRACE(m.window.toStdString() + ": " + c.name);
            DocumentService service(fx.main(), fx.product(), m);
            const qint64 no1 = document(m);
            service.vPostDocument(no1);
            service.vReverseDocument(no1);
            ASSERT_TRUE(testkit::openWindow(m.window));
            testkit::click(testkit::toolbarKey(m.window, "toolbar", "sql"));
            testkit::set(testkit::control(m.window, m.queryFrame.numberBox), "T900");
            testkit::set(testkit::control(m.window, "Check1"), "1");
            testkit::click(testkit::control(m.window, "sqlokcmd"));
            QObject* heads = testkit::control(m.window, m.controls.headGrid);
            ASSERT_EQ(testkit::gridRows(heads), 1);
            if (c.reversedElsewhere) {
                ASSERT_EQ(other(m.headTable, "reverse", no1), 0);
            }
            testkit::selectRow(heads, 1);
            fx.messages().clear();
            fx.messages().answerYes();
            testkit::click(testkit::toolbarKey(m.window, "toolbar", "chonghong"));
            EXPECT_EQ(fx.messages().texts().contains(shell::kChangedElsewhere), c.reversedElsewhere)
                << fx.messages().texts().join('|').toStdString();
            EXPECT_EQ(fx.main().value(QStringLiteral("SELECT count(*) FROM %1 WHERE flag = '冲'").arg(m.headTable)).toInt(),
                      c.reversals);
            shell::unloadAllWindows();
            accounts::clearAccountSetData(fx.main(), fx.product(), "hash");
            seed();
        }
    }
}

// The same through every kind's window: its 冲红, answered 是, of the row it
// lists says so, writes no head and books no stock; the window shows the
// document as it now is, and once 刷新 lists it again a second 冲红
// reverses it.
TEST_F(AnotherProgramTest, EveryWindowsReversalOfARowPostedOrReversedElsewhereSaysSoThenReversesOnceRefreshed)
{
    struct Case {
        const char* name;
        bool listedPosted;
        std::vector<const char*> elsewhere;
        int reversalsBefore;
    };
    const Case cases[] = {
        {"listed posted, another program reversed it", true, {"reverse"}, 1},
        {"listed entered, another program posted it", false, {"post"}, 0},
        {"listed entered, another program posted and reversed it", false, {"post", "reverse"}, 1},
    };
    module1().gRightCh = true;
    registerDocumentWindows();
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        const auto reversals = [&] {
            return fx.main().value(QStringLiteral("SELECT count(*) FROM %1 WHERE flag = '冲'").arg(m.headTable)).toInt();
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(m.window.toStdString() + ": " + c.name);
            const qint64 no1 = document(m);
            if (c.listedPosted) DocumentService(fx.main(), fx.product(), m).vPostDocument(no1);
            ASSERT_TRUE(testkit::openWindow(m.window));
            QObject* heads = testkit::control(m.window, m.controls.headGrid);
            ASSERT_EQ(testkit::gridRows(heads), 1);
            testkit::selectRow(heads, 1);
            for (const char* step : c.elsewhere) ASSERT_EQ(other(m.headTable, step, no1), 0) << step;
            const auto before = dump();
            fx.messages().clear();
            fx.messages().answerYes();
            testkit::click(testkit::toolbarKey(m.window, "toolbar", "chonghong"));
            EXPECT_EQ(fx.messages().last(), shell::kChangedElsewhere) << fx.messages().texts().join('|').toStdString();
            const QString d = differences(dump(), before);
            EXPECT_TRUE(d.isEmpty()) << "the stale reversal wrote:\n" << d.left(3000).toStdString();
            EXPECT_EQ(reversals(), c.reversalsBefore);

            testkit::click(testkit::toolbarKey(m.window, "toolbar", "reflash"));
            testkit::selectRow(heads, 1);
            fx.messages().clear();
            fx.messages().answerYes();
            testkit::click(testkit::toolbarKey(m.window, "toolbar", "chonghong"));
            EXPECT_FALSE(fx.messages().texts().contains(shell::kChangedElsewhere)) << fx.messages().texts().join('|').toStdString();
            EXPECT_EQ(reversals(), c.reversalsBefore + 1);
            shell::unloadAllWindows();
            fx.main().exec(QStringLiteral("DELETE FROM %1").arg(m.headTable));
            fx.main().exec(QStringLiteral("DELETE FROM %1").arg(m.lineTable));
        }
    }
}

// Another program reverses D, which the window lists posted beside E; the
// window then does something that re-reads its rows without listing them
// again, and its clerk presses 冲红 on D: the list still shows no reversal
// of D, so the press is refused and D keeps the other program's one. A
// step that lists the heads again (刷新, 添加, the 记帐 filter) shows that
// reversal, and 冲红 then goes through once, unless another program
// reversed D again after the listing.
TEST_F(AnotherProgramTest, AStaleReversalIsRefusedHoweverTheWindowReReadItsRowsMeanwhile)
{
    enum class E { Entered, Posted };
    struct Case {
        const char* name;
        E other; // the state of E the step needs
        std::function<void(const DocumentFormMember&, qint64 d, qint64 e)> between;
        bool refused = true;
        int reversalsOfD = 1; // then
    };
    const auto press = [this](const DocumentFormMember& m, int row, const char* key) {
        testkit::selectRow(testkit::control(m.window, m.controls.headGrid), row);
        fx.messages().answerYes();
        testkit::click(testkit::toolbarKey(m.window, "toolbar", key));
    };
    const Case cases[] = {
        {"nothing between", E::Posted, {}},
        {"the window posts E", E::Entered,
         [&](const DocumentFormMember& m, qint64, qint64) { press(m, 2, "jizhang"); }},
        {"the window reverses E", E::Posted,
         [&](const DocumentFormMember& m, qint64, qint64) {
             press(m, 2, "chonghong");
             // The re-issued copy is open for correction; the clerk leaves it.
             testkit::click(testkit::toolbarKey(m.window, "Toolbar2", "exit"));
         }},
        {"the window's reversal of E refused, another program reversed it too", E::Posted,
         [&](const DocumentFormMember& m, qint64, qint64 e) {
             ASSERT_EQ(other(m.headTable, "reverse", e), 0);
             press(m, 2, "chonghong");
             ASSERT_EQ(fx.messages().last(), shell::kChangedElsewhere);
         }},
        {"a second press after the window's refusal on D", E::Posted,
         [&](const DocumentFormMember& m, qint64, qint64) {
             press(m, 1, "chonghong");
             ASSERT_EQ(fx.messages().last(), shell::kChangedElsewhere);
         }},
        {"the window's 记帐 of E refused, another program deleted it", E::Entered,
         [&](const DocumentFormMember& m, qint64, qint64 e) {
             ASSERT_EQ(other(m.headTable, "delete", e), 0);
             press(m, 2, "jizhang");
             ASSERT_EQ(fx.messages().last(), shell::kChangedElsewhere);
         }},
        {"the window deletes E", E::Entered, [&](const DocumentFormMember& m, qint64, qint64) { press(m, 2, "del"); }},
        {"the window opens E for correction (修改), then leaves it", E::Entered,
         [&](const DocumentFormMember& m, qint64, qint64) {
             press(m, 2, "edit");
             testkit::click(testkit::toolbarKey(m.window, "Toolbar2", "exit"));
         }},
        {"the window prints E", E::Posted, [&](const DocumentFormMember& m, qint64, qint64) { press(m, 2, "print"); }},
        {"the query frame opened and closed", E::Posted,
         [&](const DocumentFormMember& m, qint64, qint64) {
             press(m, 2, "sql");
             testkit::click(testkit::control(m.window, "sqlcancelcmd"));
         }},
        {"刷新", E::Posted,
         [&](const DocumentFormMember& m, qint64, qint64) { testkit::click(testkit::toolbarKey(m.window, "toolbar", "reflash")); },
         false, 2},
        {"刷新, then another program reverses D again", E::Posted,
         [&](const DocumentFormMember& m, qint64 d, qint64) {
             testkit::click(testkit::toolbarKey(m.window, "toolbar", "reflash"));
             ASSERT_EQ(other(m.headTable, "reverse", d), 0);
         },
         true, 2},
        {"刷新, the window's 冲红 of D, then another program's", E::Posted,
         [&](const DocumentFormMember& m, qint64 d, qint64) {
             testkit::click(testkit::toolbarKey(m.window, "toolbar", "reflash"));
             press(m, 1, "chonghong");
             testkit::click(testkit::toolbarKey(m.window, "Toolbar2", "exit"));
             ASSERT_EQ(other(m.headTable, "reverse", d), 0);
         },
         true, 3},
        {"添加, then 放弃", E::Posted,
         [&](const DocumentFormMember& m, qint64, qint64) {
             press(m, 2, "add");
             fx.messages().answerYes();
             testkit::click(testkit::toolbarKey(m.window, "toolbar", "cancel"));
         },
         false, 2},
        {"the 记帐 filter", E::Posted,
         [&](const DocumentFormMember& m, qint64, qint64) { testkit::click(testkit::control(m.window, "Option4")); }, false, 2},
    };
    module1().gRightCh = true;
    registerDocumentWindows();
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        for (const Case& c : cases) {
            SCOPED_TRACE(m.window.toStdString() + ": " + c.name);
            DocumentService service(fx.main(), fx.product(), m);
            const qint64 d = document(m), e = document(m);
            fx.main().exec(QStringLiteral("UPDATE %1 SET table1 = 'T901' WHERE no1 = ?").arg(m.headTable), {e});
            service.vPostDocument(d);
            if (c.other == E::Posted) service.vPostDocument(e);
            ASSERT_TRUE(testkit::openWindow(m.window));
            ASSERT_EQ(testkit::gridRows(testkit::control(m.window, m.controls.headGrid)), 2);
            ASSERT_EQ(other(m.headTable, "reverse", d), 0);
            fx.messages().clear();
            if (c.between) c.between(m, d, e);

            fx.messages().clear();
            press(m, 1, "chonghong");
            EXPECT_EQ(fx.messages().texts().contains(shell::kChangedElsewhere), c.refused)
                << fx.messages().texts().join('|').toStdString();
            EXPECT_EQ(fx.main()
                          .value(QStringLiteral("SELECT count(*) FROM %1 WHERE flag = '冲' AND table1 LIKE 'T900!_%' "
                                                "ESCAPE '!'")
                                     .arg(m.headTable))
                          .toInt(),
                      c.reversalsOfD);
            shell::unloadAllWindows();
            accounts::clearAccountSetData(fx.main(), fx.product(), "hash");
            seed();
        }
    }
}

// The window's own 冲红 joins its list: the row it reversed shows that
// reversal, so a second 冲红 of it without 刷新 goes through.
TEST_F(AnotherProgramTest, TheWindowsOwnReversalIsShownSoItsRowMayBeReversedAgain)
{
    module1().gRightCh = true;
    registerDocumentWindows();
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.window.toStdString());
        const qint64 no1 = document(m);
        DocumentService(fx.main(), fx.product(), m).vPostDocument(no1);
        ASSERT_TRUE(testkit::openWindow(m.window));
        fx.messages().clear();
        for (int press = 0; press < 2; ++press) {
            testkit::selectRow(testkit::control(m.window, m.controls.headGrid), 1);
            fx.messages().answerYes();
            testkit::click(testkit::toolbarKey(m.window, "toolbar", "chonghong"));
            testkit::click(testkit::toolbarKey(m.window, "Toolbar2", "exit"));
        }
        EXPECT_FALSE(fx.messages().texts().contains(shell::kChangedElsewhere)) << fx.messages().texts().join('|').toStdString();
        EXPECT_EQ(fx.main().value(QStringLiteral("SELECT count(*) FROM %1 WHERE flag = '冲'").arg(m.headTable)).toInt(), 2);
        shell::unloadAllWindows();
        accounts::clearAccountSetData(fx.main(), fx.product(), "hash");
        seed();
    }
}

TEST_F(AnotherProgramTest, TheWindowRefusesALineOfADocumentPostedElsewhereAndShowsItPosted)
{
    const DocumentFormMember& m = deliveryKind();
    const qint64 no1 = document(m);
    registerDocumentWindows();
    QWidget* w = testkit::openWindow("zhuangui_form");
    ASSERT_TRUE(w);
    testkit::child<QToolBar>(w, "toolbar")->findChild<QAction*>("edit")->trigger();
    ASSERT_TRUE(testkit::child<QLineEdit>(w, "barcodetxt")->isEnabled());
    ASSERT_EQ(other(m.headTable, "post", no1), 0);
    const auto posted = dump();

    auto* barcode = testkit::child<QLineEdit>(w, "barcodetxt");
    barcode->setFocus();
    QTest::keyClicks(barcode, "B1");
    QTest::keyClick(barcode, Qt::Key_Return);
    auto* amount = testkit::child<QLineEdit>(w, "amounttxt");
    amount->clear();
    QTest::keyClicks(amount, "5");
    fx.messages().clear();
    QTest::keyClick(amount, Qt::Key_Return);

    EXPECT_TRUE(fx.messages().texts().contains(m.messages.editPosted)) << fx.messages().texts().join('|').toStdString();
    EXPECT_TRUE(differences(dump(), posted).isEmpty());
    // The window shows the document as it now is: posted, out of entry.
    EXPECT_TRUE(testkit::child<QToolBar>(w, "toolbar")->findChild<QAction*>("edit")->isEnabled());
    EXPECT_FALSE(testkit::child<QToolBar>(w, "Toolbar2")->findChild<QAction*>("ok")->isEnabled());
    shell::unloadAllWindows();
}

// Through the transfer window: 记帐 and 打印 of a listed entered document
// that another program deleted, and 冲红 of the listed posted one after the
// set was emptied under the window (answered 是), each say that the rows
// are gone, write nothing, and leave the list without the document.
TEST_F(AnotherProgramTest, TheTransferWindowSaysSoWhenTheDocumentItListsIsGone)
{
    const DocumentFormMember& m = counterTransferKind();
    const qint64 posted = document(m);
    DocumentService(fx.main(), fx.product(), m).vPostDocument(posted);
    const qint64 entered = document(m), printed = document(m);
    module1().gRightCh = true;
    registerDocumentWindows();
    ASSERT_TRUE(testkit::openWindow(m.window));
    QObject* heads = testkit::control(m.window, m.controls.headGrid);
    ASSERT_EQ(testkit::gridRows(heads), 3);
    struct Case {
        const char* key;
        int row; // of the list, from 1
        std::function<void()> takeAway;
    };
    const Case cases[] = {
        {"jizhang", 2, [&] { EXPECT_EQ(other(m.headTable, "delete", entered), 0); }},
        {"print", 2, [&] { EXPECT_EQ(other(m.headTable, "delete", printed), 0); }},
        {"chonghong", 1, [&] { accounts::clearAccountSetData(fx.main(), fx.product(), "hash"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        testkit::selectRow(heads, c.row);
        const int listed = testkit::gridRows(heads);
        c.takeAway();
        const auto before = dump();
        fx.messages().clear();
        fx.messages().answerYes();
        testkit::click(testkit::toolbarKey(m.window, "toolbar", c.key));
        EXPECT_EQ(fx.messages().last(), shell::kChangedElsewhere) << fx.messages().texts().join('|').toStdString();
        EXPECT_TRUE(differences(dump(), before).isEmpty());
        EXPECT_EQ(testkit::gridRows(heads), listed - 1);
    }
    shell::unloadAllWindows();
}

// 删行 in the transfer window, after the set was emptied under it and a new
// document of the same parties took the listed one's no1 (under its own
// number) and its line the shown line's rowid and barcode: the window says
// the rows are gone and the new document keeps its line.
TEST_F(AnotherProgramTest, TheWindowsLineDeleteOfADocumentReplacedUnderItDeletesNothing)
{
    const DocumentFormMember& m = counterTransferKind();
    const qint64 listed = document(m);
    const qint64 line = lineOf(m, listed);
    registerDocumentWindows();
    ASSERT_TRUE(testkit::openWindow(m.window));
    testkit::selectRow(testkit::control(m.window, m.controls.headGrid), 1);
    testkit::click(testkit::toolbarKey(m.window, "toolbar", "edit"));

    accounts::clearAccountSetData(fx.main(), fx.product(), "hash");
    seed();
    ASSERT_EQ(document(m), listed);
    ASSERT_EQ(lineOf(m, listed), line);
    fx.main().exec(QStringLiteral("UPDATE %1 SET table1 = 'T901'").arg(m.headTable));
    const auto before = dump();
    fx.messages().clear();
    fx.messages().answerYes();
    testkit::click(testkit::toolbarKey(m.window, "Toolbar1", "del"));
    EXPECT_EQ(fx.messages().last(), shell::kChangedElsewhere) << fx.messages().texts().join('|').toStdString();
    EXPECT_TRUE(differences(dump(), before).isEmpty());
    shell::unloadAllWindows();
}

TEST_F(AnotherProgramTest, EnteringASetWhoseWriteLockAnotherProgramHoldsNeitherWaitsNorFails)
{
    shell::closeDatabases();
    QProcess holder;
    holder.start(QStringLiteral(KILL_AT_STATEMENT_EXE), {fx.programFolder(), testkit::kSetName, "hold", "30000"});
    ASSERT_TRUE(holder.waitForReadyRead(15000));
    ASSERT_EQ(holder.readLine().trimmed(), "held");

    Module1 m;
    std::optional<QString> user;
    try {
        shell::enterAccountSet(testkit::kSetName);
        shell::productDb();
        user = accounts::logIn(shell::mainDb(), testkit::kAdminId, testkit::kAdminPassword, m);
    } catch (const db::DbError& e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(user, testkit::kAdminId);
    // Done while the lock is still held: the entry did not wait it out (a
    // wait for it ends in "database is locked" after the 5 s busy wait).
    EXPECT_EQ(holder.state(), QProcess::Running) << "the entry waited for the other program's lock";

    // A writer meets the lock and is told what to do, in the users' language.
    db::Database writer(db::accountSetFiles(fx.programFolder(), testkit::kSetName).mainDb, 200);
    try {
        db::Transaction tx(writer);
        ADD_FAILURE() << "the write lock was not held";
    } catch (const db::DbError& e) {
        EXPECT_EQ(db::causeText(e), db::kBusyLine) << e.what();
    }
    holder.kill();
    holder.waitForFinished();
}
