/*
 * Sends text to a line edit by key events, the clipboard or an input method event, each handled
 * before the call returns.
 */
#include "testkit/input_routes.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace testkit {

void typeKeys(QLineEdit* box, const QString& text)
{
    for (char32_t cp : text.toUcs4()) {
        const QString t = QString::fromUcs4(&cp, 1);
        // "a" gives 65, which is Qt::Key_A; beyond ASCII only the event's text tells the
        // character.
        const int key = cp < 128 ? int(QChar(cp).toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(box, &release);
    }
}

void pasteText(QLineEdit* box, const QString& text)
{
    // Replaces what the clipboard held.
    QApplication::clipboard()->setText(text);
    box->paste();
}

void commitInputMethod(QLineEdit* box, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(box, &e);
}

} // namespace testkit
