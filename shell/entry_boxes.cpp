#include "shell/entry_boxes.h"

#include <algorithm>

namespace shell {

TextRuleValidator::TextRuleValidator(numbers::Chars rule, int limit, QLineEdit* box)
    : QValidator(box), rule_(rule), limit_(limit), last_(numbers::filtered(rule, box->text()))
{
    connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t; });
}

QValidator::State TextRuleValidator::validate(QString& input, int& pos) const
{
    // The change is what lies between the text's unchanged head and tail.
    const QString& old = last_;
    qsizetype head = 0;
    while (head < old.size() && head < input.size() && old[head] == input[head]) ++head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < input.size() - head &&
           old[old.size() - 1 - tail] == input[input.size() - 1 - tail])
        ++tail;
    const QString inserted = input.mid(head, input.size() - head - tail);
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

} // namespace shell
