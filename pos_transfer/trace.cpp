/*
 * Writes texts to one shared logging category and reports whether it is enabled.
 */
#include "pos_transfer/trace.h"

#include <QLoggingCategory>

namespace pos {
namespace {
Q_LOGGING_CATEGORY(traceCategory, "tillvex.trace", QtWarningMsg)
}

void trace(const QString& text)
{
    // QDebug would otherwise quote and escape the QString.
    qCDebug(traceCategory).noquote() << text;
}

bool tracing() { return traceCategory().isDebugEnabled(); }
} // namespace pos
