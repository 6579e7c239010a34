#include "platform/report/errors.h"

namespace report {

ReportError::ReportError(Error code, const QString& message)
    : std::runtime_error(message.toStdString()), code_(code)
{
}

} // namespace report
