/*
 * Keeps the message in runtime_error as UTF-8, which message() decodes again.
 */
#include "platform/report/errors.h"

namespace report {

ReportError::ReportError(Error code, const QString& message, const QString& details)
    : std::runtime_error(message.toStdString()), code_(code), details_(details)
{
}

} // namespace report
