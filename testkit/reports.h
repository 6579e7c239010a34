// Reports in scenarios and screenshots: the verbs that check what the last
// report printed, and a report's preview opened for a picture.
#pragma once

#include <QString>

class QWidget;

namespace testkit {

// `expect report "TEXT"`: the last report started holds TEXT within one of
// its printed texts (a cell, a caption with its value, a title, a page
// header or footer). `expect report pages N`: it had N pages.
void registerReportVerbs();

// Starts the template over the account set's "main" or "product" database
// in a maximised preview (not headless) and returns the preview. Throws
// StepError with the control's message when it cannot start.
QWidget* openReportPreview(const QString& templateName, const QString& database = QStringLiteral("main"));

} // namespace testkit
