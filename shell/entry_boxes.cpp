#include "shell/entry_boxes.h"

#include "shell/formats.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QStringList>
#include <algorithm>

namespace shell {

TextRuleValidator::TextRuleValidator(numbers::Chars rule, int limit, QLineEdit* box)
    : QValidator(box), rule_(rule), limit_(limit), last_(numbers::filtered(rule, box->text()))
{
    connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t; });
}

TextChange changeBetween(const QString& before, const QString& after)
{
    // The change is what lies between the text's unchanged head and tail.
    TextChange c;
    while (c.head < before.size() && c.head < after.size() && before[c.head] == after[c.head]) ++c.head;
    while (c.tail < before.size() - c.head && c.tail < after.size() - c.head &&
           before[before.size() - 1 - c.tail] == after[after.size() - 1 - c.tail])
        ++c.tail;
    c.inserted = after.mid(c.head, after.size() - c.head - c.tail);
    return c;
}

QValidator::State TextRuleValidator::validate(QString& input, int& pos) const
{
    const QString& old = last_;
    const auto [head, tail, inserted] = changeBetween(old, input);
    QString kept = numbers::filtered(rule_, inserted);
    if (limit_ > 0) kept.truncate(std::max<qsizetype>(0, limit_ - head - tail));
    if (!inserted.isEmpty() && kept.isEmpty()) {
        input = old;
        pos = int(std::min<qsizetype>(pos, old.size()));
        return Acceptable;
    }
    input = input.left(head) + kept + input.right(tail);
    pos = int(head + kept.size());
    return Acceptable;
}

FilteredBox::FilteredBox(numbers::Chars rule, int limit, QWidget* parent) : QLineEdit(parent), rule_(rule), limit_(limit)
{
    // The validator applies the limit after filtering: a maxLength would
    // cut a pasted text before its characters were judged.
    setValidator(new TextRuleValidator(rule, limit, this));
}

bool FilteredBox::fits(const QString& text) const
{
    return numbers::filtered(rule_, text) == text && (limit_ == 0 || text.size() <= limit_);
}

DigitsBox::DigitsBox(int limit, QWidget* parent) : FilteredBox(numbers::Chars::Digits, limit, parent) {}

PriceBox::PriceBox(int limit, QWidget* parent) : FilteredBox(numbers::Chars::Decimal, limit, parent) {}

QuantityBox::QuantityBox(int limit, QWidget* parent) : FilteredBox(numbers::Chars::Digits, limit, parent) {}

QLineEdit* readFullWidthDigits(QLineEdit* box)
{
    box->setValidator(new TextRuleValidator(numbers::Chars::Text, 0, box));
    return box;
}

QComboBox* readFullWidthDigits(QComboBox* box)
{
    if (box->lineEdit()) readFullWidthDigits(box->lineEdit());
    return box;
}

QComboBox* keepTyped(QComboBox* box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    return box;
}

QComboBox* criterionBox(const QString& objectName, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    return keepTyped(box);
}

QComboBox* criterionBox(const QString& objectName, const QStringList& items, QWidget* parent)
{
    QComboBox* box = criterionBox(objectName, parent);
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

ListOnlyRule::ListOnlyRule(QComboBox* box) : QObject(box), box_(box)
{
    // Inline completion would turn a committed part of a name into an item.
    keepTyped(box);
    QLineEdit* edit = box->lineEdit();
    shown_ = edit->text();
    // textEdited comes for a user's change only, before textChanged; the
    // text is read from the box, since a change judged inside textEdited
    // leaves textChanged to report the text before the judgement.
    connect(edit, &QLineEdit::textEdited, this, &ListOnlyRule::judge);
    connect(edit, &QLineEdit::textChanged, this, [this] { shown_ = box_->lineEdit()->text(); });
    // Keys reach the combo first, which hands them to its line edit.
    box->installEventFilter(this);
    edit->installEventFilter(this);
}

bool ListOnlyRule::eventFilter(QObject*, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    // A typed character is dropped; Enter, Tab, the arrows and the
    // shortcuts (a paste among them, judged as it lands) pass.
    const QString t = static_cast<QKeyEvent*>(e)->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

void ListOnlyRule::judge(const QString& edited)
{
    QStringList items;
    for (int i = 0; i < box_->count(); ++i) items << box_->itemText(i);
    const int i = itemNamed(items, changeBetween(shown_, edited).inserted);
    if (i < 0) {
        box_->lineEdit()->setText(shown_);
        return;
    }
    box_->setCurrentIndex(i);
    box_->setEditText(box_->itemText(i));
    emit chosen(i);
}

} // namespace shell
