// The scenario verbs `expect report "TEXT"` and `expect report pages N` on
// a print started from a window, as a scenario file drives it.
#include "platform/report/control.h"
#include "shell/connections.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"
#include "testkit/reports.h"
#include "testkit/scenario.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window whose button prints the purchase template over the scratch tables.
class PrintProbe : public QWidget {
public:
    PrintProbe()
    {
        auto* l = new QVBoxLayout(this);
        auto* print = new QPushButton(QStringLiteral("打印"), this);
        // The scenario's click line finds the button by this object name, as printprobe.Command1,
        // so the two must change together.
        print->setObjectName(QStringLiteral("Command1"));
        l->addWidget(print);
        connect(print, &QPushButton::clicked, this, [this] {
            // The path is read at the click, not when the window is built, so the print uses
            // whichever main database is current by then.
            report1.setDataFile(module1().gMainDbPath);
            report1.setReportFileName(report::templateFile(shell::programFolder(), QStringLiteral("incompany.rpt")));
            report1.setWindowState(report::ReportControl::Maximized);
            report1.start();
        });
    }
    report::ReportControl report1;
};

class ReportScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::registerReportVerbs();
        // The name is the one the scenario's open line uses; TearDown removes it again so the
        // registration does not outlast the test.
        shell::registerWindow(QStringLiteral("printprobe"), [] { return new PrintProbe; });
    }
    void TearDown() override { shell::unregisterWindow(QStringLiteral("printprobe")); }

    // Writes the text to a scenario file, runs it and returns the runner's result, leaving what it
    // printed in output. The check on opening is an EXPECT because gtest's ASSERT macros need a
    // function returning void.
    int run(const QString& text)
    {
        const QString path = dir.filePath(QStringLiteral("s.scenario"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        // Closing flushes the text to disk before the runner opens the file by its path.
        f.close();
        output.clear();
        QTextStream stream(&output);
        return testkit::runScenarioFiles({path}, stream);
    }
    // Trimming drops the final newline, which would otherwise add an empty last entry. Empty
    // output still gives one empty string, not an empty list.
    QStringList lines() const { return output.trimmed().split(u'\n'); }

    QTemporaryDir dir;
    QString output;
};

TEST_F(ReportScenario, ExpectReportChecksTheLastPrintsTextAndPages)
{
    EXPECT_EQ(run(QStringLiteral(
                  "expect report \"GSJH00001\"\n"
                  "sql main: INSERT INTO report_head (table1, Num, Moneny) VALUES ('GSJH00001', '3', '￥30.00')\n"
                  "sql main: INSERT INTO report_body VALUES ('A001', '衬衫', 10, 3, 30)\n"
                  "open printprobe\n"
                  "click printprobe.Command1\n"
                  "expect report \"GSJH00001\"\n"
                  "expect report \"金额总计：￥30.00\"\n"
                  "expect report pages 1\n"
                  "expect report \"GSJH00002\"\n"
                  "expect report pages 2\n"
                  "expect report pages x\n")),
              1);
    const QStringList l = lines();
    // Four failure messages and the summary; a passing line prints nothing. The ASSERT stops here
    // on a wrong size, before the indexing below could run past the end.
    ASSERT_EQ(l.size(), 5) << output.toStdString();
    // Only the ending is compared, since the text before it varies with the temporary folder.
    EXPECT_TRUE(l[0].endsWith(QStringLiteral(":1: expect report \"GSJH00001\": no report was printed"))) << l[0].toStdString();
    EXPECT_TRUE(l[1].endsWith(QStringLiteral(": incompany.rpt does not print \"GSJH00002\""))) << l[1].toStdString();
    EXPECT_TRUE(l[2].endsWith(QStringLiteral(": incompany.rpt has 1 pages, expected 2"))) << l[2].toStdString();
    EXPECT_TRUE(l[3].endsWith(QStringLiteral(": pages \"x\" is not a number"))) << l[3].toStdString();
    EXPECT_EQ(l[4], QStringLiteral("7 passed, 4 failed"));
}

} // namespace
