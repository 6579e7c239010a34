// Failures of the report control. NoPrinter keeps the number the printing
// windows test for; the others are ours.
#pragma once

#include <QString>
#include <stdexcept>

namespace report {

enum class Error {
    TemplateMissing = 1, // the template file is not there
    TemplateInvalid = 2, // it cannot be read, or a line of it is wrong
    DataFailed = 3,      // the data file or a table or column it names is missing
    OutputFailed = 4,    // the PDF file cannot be written
    NoPrinter = 20526,   // printing was asked for and no printer is installed
};

// What a report whose data could not be read says before the cause.
inline const QString kDataUnread = QStringLiteral("报表数据读不出。");

class ReportError : public std::runtime_error {
public:
    // `details`: the technical text behind the box's details button.
    ReportError(Error code, const QString& message, const QString& details = {});
    Error code() const { return code_; }
    QString message() const { return QString::fromUtf8(what()); }
    const QString& details() const { return details_; }

private:
    Error code_;
    QString details_;
};

} // namespace report
