// The entry box types every window uses for numbers and barcodes, and the
// rule of combo boxes whose text comes from their list only. The rules sit
// on the text, not on the keys: typed keys, a paste, a drop and text
// committed by an input method all meet the same rule.
#pragma once

#include "shell/number_rules.h"

#include <QLineEdit>
#include <QValidator>

class QComboBox;

namespace shell {

// What an edit did to a text: the unchanged head and tail it kept, and
// what it put between them.
struct TextChange {
    qsizetype head = 0;
    qsizetype tail = 0;
    QString inserted;
};
TextChange changeBetween(const QString& before, const QString& after);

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

// A barcode box takes any text, but a scanner or an input method in
// full-width mode types the digits "６９０１" that the price list holds as
// "6901": the box reads them as the digits they are. For a box of a combo,
// the combo's line edit is the box. Gives the box back.
QLineEdit* readFullWidthDigits(QLineEdit* box);
QComboBox* readFullWidthDigits(QComboBox* box);

// Makes the combo editable with its typed text standing as typed: Qt would
// complete a typed leading part of a barcode or a name inline to the first
// matching item, silently narrowing a search, and Enter would add the text
// to the list. Gives the box back.
QComboBox* keepTyped(QComboBox* box);

// A criterion box: an editable combo named `objectName` under keepTyped;
// with a list given, no item of it chosen and the text empty.
QComboBox* criterionBox(const QString& objectName, QWidget* parent);
QComboBox* criterionBox(const QString& objectName, const QStringList& items, QWidget* parent);

// A combo box whose text comes from its list only. Typed keys are dropped;
// text that reaches the box by another route (committed by an input
// method, pasted, dropped) chooses the one item it names (see itemNamed),
// and is removed at once when it names none or several, so that the box
// never shows a party the window has not taken. Text set by the program
// is left alone.
class ListOnlyRule : public QObject {
    Q_OBJECT
public:
    explicit ListOnlyRule(QComboBox* box);

signals:
    // An item was chosen by text that came by such a route; the box shows it.
    void chosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void judge(const QString& edited);

    QComboBox* box_;
    QString shown_; // the text as the program set it or the rule kept it
};

} // namespace shell
