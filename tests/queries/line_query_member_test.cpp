// Every line-query member against what it names: its kind's tables and
// columns, its work table, its template and the menu item that opens it.
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "platform/report/template.h"
#include "queries/line_query_member.h"
#include "shell/menus.h"
#include "testkit/fixture.h"

#include <QSet>

using namespace queries;

namespace {

class LineQueryMemberTest : public testkit::TovalinTest {};

// Returns the table's name alone when the table is missing, otherwise each absent column as
// table.column, so one failure lists every gap. Names are case-folded because SQLite ignores case
// in column names.
QStringList missingColumns(db::Database& main, const QString& table, const QStringList& wanted)
{
    if (!main.tableExists(table)) return {table};
    QSet<QString> have;
    for (const auto& c : main.columns(table)) have << c.toCaseFolded();
    QStringList out;
    for (const auto& c : wanted)
        if (!have.contains(c.toCaseFolded())) out << table + '.' + c;
    return out;
}

TEST_F(LineQueryMemberTest, EveryMemberNamesWhatExists)
{
    QSet<QString> menuWindows;
    // An entry counts only if its object name is mnu_ plus the window name.
    for (const auto& e : shell::mainMenuEntries())
        if (e.objectName == "mnu_" + e.window) menuWindows << e.window;

    // A fixed count: adding or removing a member means changing this number too.
    ASSERT_EQ(lineQueryMembers().size(), 65);
    QSet<QString> windows;
    for (const auto& m : lineQueryMembers()) {
        SCOPED_TRACE(m.window.toStdString());
        EXPECT_FALSE(windows.contains(m.window));
        windows << m.window;
        EXPECT_TRUE(menuWindows.contains(m.window));
        EXPECT_TRUE(m.caption().startsWith(m.kindName) && m.caption().endsWith(m.item));
        const KindSource& s = *m.source;
        auto& main = fx.main();
        QStringList missing = missingColumns(main, s.kind->lineTable, s.kind->lineColumns);
        missing += missingColumns(main, s.kind->headTable, {"no1", "table1", "flag", s.kind->dateColumn});
        missing += missingColumns(main, s.workTable, s.workColumns());
        // The head's party column is required only where the party is stamped on the rows or is
        // the criterion; a kind without a party has no such column to name.
        if (s.partyMode != PartyStamp::None || m.criterion == Criterion::Party)
            missing += missingColumns(main, s.kind->headTable, {s.kind->party.headColumn});
        if (s.panel.present()) missing += missingColumns(main, s.panel.table, s.panel.fields);
        missing += missingColumns(main, "report_head", printSlots(m.criterion));
        EXPECT_EQ(missing, QStringList());
        // Loads the template itself, so a file that exists but can't be read as a template fails
        // as well.
        EXPECT_NO_THROW(report::loadTemplate(report::templateFile(fx.programFolder(), m.reportTemplate)));
    }
}

} // namespace
