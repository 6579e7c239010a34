// Debug texts for a developer watching the server: they go to the logging
// category "tillvex.trace" (off unless enabled with QT_LOGGING_RULES).
#pragma once

#include <QString>

namespace pos {
void trace(const QString& text);
// Whether trace texts are wanted: a text made for every frame costs the
// reading thread its time when nobody watches.
bool tracing();
}
