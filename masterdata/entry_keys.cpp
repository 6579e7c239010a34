/*
 * Event filters that decide which typed characters reach an entry box and what Enter or a double
 * click does. Keys and text committed by an input method go through the same accept rule. A filter
 * returning true ends the event; false lets the box handle it as usual. Each filter is a child of
 * the widget it serves and is deleted with it.
 */
#include "masterdata/entry_keys.h"

#include "shell/number_rules.h"

#include <QComboBox>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace masterdata {

namespace {
class KeyFilter : public QObject {
public:
    KeyFilter(QWidget* box, QLineEdit* edit, KeyRule rule) : QObject(box), edit_(edit), rule_(std::move(rule)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::InputMethod) return inputMethod(static_cast<QInputMethodEvent*>(e));
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Selecting and copying change nothing; pasting is a typed Ctrl+V and is filtered.
        if (k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Copy)) return false;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter is consumed even without an action, so it never reaches the box or its window.
            if (rule_.onEnter) rule_.onEnter();
            return true;
        }
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false; // moves the focus, types nothing
        const QString t = k->text();
        if (t.isEmpty()) return false; // not a typed character
        const QChar c = t.front();
        if (c == u'\b') return false;
        // Escape is swallowed unless the rule keeps it; then it passes on to the box.
        if (c == QChar(27)) return !rule_.escKept;
        // Done before the length test, so a full box can be typed over: with a limit of 5 and
        // "12345" selected, the text is empty when the next digit is tested.
        if (rule_.deleteSelection && edit_->hasSelectedText()) edit_->del();
        if (!accepts(c)) return true;
        if (rule_.limit > 0 && edit_->text().size() >= rule_.limit) return true;
        // True here means the converted character is already in; passing the key on would enter it
        // twice.
        return typedHalfWidth(c);
    }

private:
    // Text an input method commits passes the same rule, character by character.
    bool inputMethod(QInputMethodEvent* e)
    {
        if (rule_.accept == KeyRule::Accept::Every && !rule_.deleteSelection) return false;
        // Nothing is committed yet, only composed. Number boxes drop this, so unfinished text does
        // not show in them.
        if (e->commitString().isEmpty()) return rule_.accept != KeyRule::Accept::Every;
        if (rule_.deleteSelection && edit_->hasSelectedText()) edit_->del();
        if (rule_.accept == KeyRule::Accept::Every) return false;
        // The length is read again for each character: with a limit of 4 and "12" in a Digits box,
        // committing "345" adds 3 and 4 and drops 5.
        for (QChar c : e->commitString())
            if (accepts(c) && (rule_.limit == 0 || edit_->text().size() < rule_.limit))
                edit_->insert(QString(numbers::halfWidth(c)));
        return true;
    }

    // A full-width digit or point typed into a number box goes in as its
    // ASCII form; true when it was put in here.
    bool typedHalfWidth(QChar c)
    {
        if (rule_.accept == KeyRule::Accept::Every || numbers::halfWidth(c) == c) return false;
        edit_->insert(QString(numbers::halfWidth(c)));
        return true;
    }

    bool accepts(QChar c) const
    {
        switch (rule_.accept) {
        case KeyRule::Accept::Every: return true;
        case KeyRule::Accept::Digits: return numbers::keeps(numbers::Chars::Digits, c);
        case KeyRule::Accept::DigitsMinus: return numbers::keeps(numbers::Chars::Digits, c) || c == u'-';
        case KeyRule::Accept::DigitsPoint: return numbers::keeps(numbers::Chars::Decimal, c);
        }
        return false;
    }

    QLineEdit* edit_;
    KeyRule rule_;
};
} // namespace

void installKeyRule(QWidget* box, KeyRule rule)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(box);
    // For a combo the rule works on its inner line edit. One that is not editable has none, and no
    // filter is installed.
    if (auto* combo = qobject_cast<QComboBox*>(box)) edit = combo->lineEdit();
    if (!edit) return;
    auto* f = new KeyFilter(box, edit, std::move(rule));
    box->installEventFilter(f);
    // Keys may be delivered to the combo or to its edit, so the same filter watches both.
    if (edit != box) edit->installEventFilter(f);
}

} // namespace masterdata

namespace masterdata {
namespace {
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> a) : QObject(parent), action_(std::move(a)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonDblClick) return false;
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};
} // namespace

// The filter sees double clicks delivered to w itself, not those a child widget accepts. They are
// consumed, so w's own double click handling does not run.
void onDoubleClick(QWidget* w, std::function<void()> action)
{
    w->installEventFilter(new DoubleClickFilter(w, std::move(action)));
}
} // namespace masterdata
