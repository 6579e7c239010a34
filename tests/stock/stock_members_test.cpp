// Every member of the stock designs against what it names: its side's
// tables with exactly the columns the copies by name need, its template,
// and the menu item that opens it.
#include "documents/import_kinds.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "platform/report/template.h"
#include "shell/menus.h"
#include "stock/opening_stock_member.h"
#include "stock/stock_window_member.h"
#include "testkit/fixture.h"

#include <QSet>

using namespace stock;

namespace {

// Checks the tables of sides and window members against the schema, the templates, the import
// kinds and the main menu. A side is compared column by column with its tables, while a member is
// followed by name to the things it refers to. A wrong name in a member thus fails here rather
// than when a user opens, prints or imports.
class StockMembersTest : public testkit::TovalinTest {
protected:
    QSet<QString> menuWindows()
    {
        QSet<QString> out;
        for (const auto& e : shell::mainMenuEntries()) out << e.window;
        return out;
    }
};

TEST_F(StockMembersTest, SidesMatchTheSchema)
{
    auto& main = fx.main();
    for (Book b : {Book::Company, Book::Counter, Book::Distributor}) {
        const Side& s = side(b);
        SCOPED_TRACE(s.stock.toStdString());
        // Whole rows are copied by name: the lists are the tables' own, in order.
        EXPECT_EQ(main.columns(s.stock), s.stockColumns);
        EXPECT_EQ(main.columns(s.archive), s.archiveColumns);
        EXPECT_EQ(main.columns(s.statistics), s.statisticsColumns);
        // Statistics may have columns of its own, but an archive column it lacked would break a
        // copy by name between the two.
        for (const QString& c : s.archiveColumns) EXPECT_TRUE(s.statisticsColumns.contains(c)) << c.toStdString();
        for (const QString& t : {s.staging, s.scratch}) EXPECT_TRUE(main.tableExists(t)) << t.toStdString();
    }
}

TEST_F(StockMembersTest, EveryMemberIsReachableAndPrints)
{
    const QSet<QString> menus = menuWindows();
    for (StockFormMemberOf member : stockFormMembers()) {
        const StockFormMember& m = member();
        SCOPED_TRACE(m.window.toStdString());
        EXPECT_TRUE(menus.contains(m.window));
        EXPECT_NO_THROW(report::loadTemplate(report::templateFile(fx.programFolder(), m.report)));
        // Stocktaking and alarm are optional parts of a member; a null pointer means that it has
        // none.
        if (m.taking) {
            const documents::ImportKind* k = documents::findImportKind(m.taking->importKind);
            ASSERT_TRUE(k);
            EXPECT_EQ(k->window, m.window);
            // The link must hold both ways: the import fills the same scratch table the
            // stocktaking reads.
            EXPECT_EQ(k->tempTable, m.side().scratch);
        }
        if (m.alarm) {
            EXPECT_TRUE(fx.main().tableExists(m.alarm->settings));
        }
    }
    for (OpeningStockMemberOf member : openingStockMembers()) {
        const OpeningStockMember& m = member();
        SCOPED_TRACE(m.window.toStdString());
        EXPECT_TRUE(menus.contains(m.window));
        const documents::ImportKind* k = documents::findImportKind(m.importKind);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->window, m.window);
        // The opening-stock windows share this callback name, and an import kind with another one
        // would not match them.
        EXPECT_EQ(k->callback, "cmdreflash_click");
    }
}

} // namespace
