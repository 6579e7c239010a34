// The entry box types every window uses for numbers. The rule sits on the
// text (a validator), not on the keys: typed keys, a paste, a drop and
// text committed by an input method all keep the same characters and the
// same length limit, and a programmatic setText obeys it too.
#pragma once

#include "shell/number_rules.h"

#include <QLineEdit>
#include <QValidator>

namespace shell {

// Keeps, of every change, the inserted characters the rule allows, as many
// as the limit leaves room for (0: no limit). A change that inserts
// nothing allowed is dropped whole, as a refused key is: the text it
// would have replaced stays.
class TextRuleValidator : public QValidator {
public:
    TextRuleValidator(numbers::Chars rule, int limit, QLineEdit* box);
    State validate(QString& input, int& pos) const override;
    int limit() const { return limit_; }
    numbers::Chars rule() const { return rule_; }

private:
    numbers::Chars rule_;
    int limit_;
    QString last_; // the box's text as last accepted
};

// A line edit under a TextRuleValidator.
class FilteredBox : public QLineEdit {
public:
    FilteredBox(numbers::Chars rule, int limit, QWidget* parent = nullptr);
    // Whether setText(text) would keep the text whole (every character
    // allowed, within the limit): callers refuse a computed value that
    // does not fit instead of letting the box cut it.
    bool fits(const QString& text) const;

private:
    numbers::Chars rule_;
    int limit_;
};

// Digits only: codes, positions, lengths, counts.
class DigitsBox : public FilteredBox {
public:
    explicit DigitsBox(int limit = 0, QWidget* parent = nullptr);
};

// Digits and the decimal point: prices, discount rates.
class PriceBox : public FilteredBox {
public:
    explicit PriceBox(int limit = 0, QWidget* parent = nullptr);
};

// Whole quantities: digits only (no sign, no point).
class QuantityBox : public FilteredBox {
public:
    explicit QuantityBox(int limit = 0, QWidget* parent = nullptr);
};

} // namespace shell
