// The typed-key rules of the entry boxes: which characters a box keeps, how
// long it may grow, whether a key first deletes the selected text, and what
// Enter does. Only typed characters are filtered; moving keys pass.
#pragma once

#include <QObject>
#include <functional>

class QWidget;
class QLineEdit;

namespace masterdata {

struct KeyRule {
    enum class Accept { Every, Digits, DigitsMinus, DigitsPoint };
    Accept accept = Accept::Every;
    int limit = 0;                // the box takes no further character at this length (0: no limit)
    bool deleteSelection = false; // the selected text goes before the key is judged
    bool escKept = true;          // Esc counts among the keys let through
    std::function<void()> onEnter; // Enter runs this and goes no further
};

// Installs the rule on a QLineEdit or an editable QComboBox.
void installKeyRule(QWidget* box, KeyRule rule);

} // namespace masterdata

namespace masterdata {
// Runs `action` on a double click on the widget (the click itself is consumed).
void onDoubleClick(QWidget* w, std::function<void()> action);
} // namespace masterdata
