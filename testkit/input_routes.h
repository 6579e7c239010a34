// The routes by which text reaches a box besides the keyboard, for tests of
// hostile input: each puts the same text into a line edit its own way.
#pragma once

#include <QString>
#include <functional>
#include <utility>

class QLineEdit;

namespace testkit {

// One key press per code point (an emoji is one key), to the box itself.
void typeKeys(QLineEdit* box, const QString& text);
// The text put on the clipboard and pasted at the cursor.
void pasteText(QLineEdit* box, const QString& text);
// The text committed by an input method (QInputMethodEvent).
void commitInputMethod(QLineEdit* box, const QString& text);

using InputRoute = std::pair<const char*, std::function<void(QLineEdit*, const QString&)>>;
inline const InputRoute kInputRoutes[] = {
    {"keys", typeKeys}, {"paste", pasteText}, {"input method", commitInputMethod}};

} // namespace testkit
