// The company return combined query window over a few returns: a print
// where the machine has no printer.
#include "documents/company_query_form.h"
#include "documents/company_return.h"
#include "documents/documentwindows.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/windowregistry.h"
#include "testkit/documents.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPrinterInfo>
#include <QTableView>

using namespace documents;

namespace {

// The fixture fills the supplier return tables with four documents, and its test runs the combined
// query, opens the print preview and presses the preview's own print key. The outcome depends on
// the machine, so the test skips itself where a printer exists. The message recorder then shows
// what the user is told.
class CompanyReturnQueryTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        // The second and third documents belong together: the posted one has 3 pieces of 1202 and
        // its reversal has -3, so they cancel out. The last document has neither date nor
        // supplier, so the query also meets blank heads.
        testkit::addSupplierDocuments(fx.main(), companyReturnKind(), {"华衣服饰", "华美服饰", "北棉"},
                                      {{"GSTH00001", "2026-03-01", "1", QVariant()},
                                       {"GSTH00002", "2026-03-05", "2", QStringLiteral("是")},
                                       {"GSTH00002_1", "2026-03-05", "2", QStringLiteral("冲")},
                                       {"GSTH00004", "", "", QVariant()}},
                                      {{"1", "1201", "红", 10, 2},
                                       {"1", "3301", "蓝", 5, 1},
                                       {"2", "1202", "红", 10, 3},
                                       {"3", "1202", "红", 10, -3},
                                       {"4", "1203", "", 4, 1}},
                                      {{"idname", "9"}});
    }
};

TEST_F(CompanyReturnQueryTest, PrintingWithoutAPrinterIsReported)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    report::setHeadless(QString());
    registerDocumentWindows();
    ASSERT_TRUE(testkit::openWindow("company_query_form"));
    testkit::click(testkit::toolbarKey("company_query_form", "Toolbar2", "sql"));
    testkit::click(testkit::toolbarKey("company_query_form", "Toolbar2", "print"));
    QAction* print = nullptr;
    // The print key of the query window returns no handle to the preview, so it is searched for
    // among the visible top-level main windows by an action named "print".
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<QMainWindow*>(w); preview && preview->isVisible())
            if (auto* a = preview->findChild<QAction*>(QStringLiteral("print"))) print = a;
    ASSERT_TRUE(print);
    // Clearing here lets the comparison below cover the full list: exactly one message, and none
    // left from the query.
    fx.messages().clear();
    print->trigger();
    EXPECT_EQ(fx.messages().texts(), QStringList{QStringLiteral("打印机没有安装！")});
    shell::unloadAllWindows();
}

} // namespace
