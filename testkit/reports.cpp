/*
 * Checks the last printed report against a scenario step and opens a report's preview for a
 * picture. Both paths signal a problem by throwing StepError, which the scenario runner records
 * against the step.
 */
#include "testkit/reports.h"

#include "platform/msgbox/msgbox.h"
#include "platform/report/control.h"
#include "platform/report/preview.h"
#include "shell/connections.h"
#include "shell/module1.h"
#include "testkit/scenario.h"
#include "testkit/windows.h"

#include <QFileInfo>
#include <QTest>

namespace testkit {

namespace {

const report::Rendered& printedReport()
{
    const report::Rendered& r = report::lastReport();
    if (r.reportFile.isEmpty()) throw StepError(QStringLiteral("no report was printed"));
    return r;
}

void expectReport(ScenarioContext&, const QString& argument)
{
    const QStringList w = splitArguments(argument);
    // Only two words select the page count. A lone `pages` falls through to the text form and is
    // searched for in the report, as is the quoted text "pages 3", which arrives as one word.
    if (w.size() == 2 && w[0] == QLatin1String("pages")) {
        bool ok = false;
        const int pages = w[1].toInt(&ok);
        if (!ok) throw StepError(QStringLiteral("pages \"%1\" is not a number").arg(w[1]));
        const report::Rendered& r = printedReport();
        if (r.pages != pages)
            throw StepError(QStringLiteral("%1 has %2 pages, expected %3")
                                .arg(QFileInfo(r.reportFile).fileName()).arg(r.pages).arg(pages));
        return;
    }
    if (w.size() != 1) throw StepError(QStringLiteral("expected: expect report \"TEXT\" | expect report pages N"));
    const report::Rendered& r = printedReport();
    if (!r.text.contains(w[0]))
        throw StepError(QStringLiteral("%1 does not print \"%2\"").arg(QFileInfo(r.reportFile).fileName(), w[0]));
}

} // namespace

void registerReportVerbs() { registerScenarioVerb(QStringLiteral("expect report"), expectReport); }

QWidget* openReportPreview(const QString& templateName, const QString& database)
{
    const Module1& m = module1();
    // The name is checked before anything changes, so a wrong one leaves the headless setting as
    // it was.
    if (database != QLatin1String("main") && database != QLatin1String("product"))
        throw StepError(QStringLiteral("no database \"%1\" (main or product)").arg(database));
    report::setHeadless(QString());
    report::ReportControl rep;
    rep.setDataFile(database == QLatin1String("main") ? m.gMainDbPath : m.gProductDbPath);
    rep.setReportFileName(report::templateFile(shell::programFolder(), templateName));
    rep.setWindowState(report::ReportControl::Maximized);
    // The script has to exist before start() runs, because the text of a failed start is read back
    // from it.
    msgbox::Script messages;
    if (!rep.start()) throw StepError(messages.last());
    QWidget* w = rep.preview();
    (void)QTest::qWaitForWindowExposed(w);
    return w;
}

} // namespace testkit
