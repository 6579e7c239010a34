// Text a user sees cut short: a grid cell or column head narrower than its
// text, a caption wider than its label or button. Each text is measured in
// the widget's own font, with the margins the style draws it within, against
// the width the widget gives it, so a test catches "0…" or "￥1,024.0"
// without a picture.
#pragma once

#include <QList>
#include <QString>

class QFont;
class QTableView;
class QWidget;

namespace testkit {

struct ElidedText {
    QString where; // "DBGrid1 row 2 column 条码", "Label3"
    QString text;
    int needs = 0; // pixels, margins included
    int has = 0;
};

// The widest line of `text` in `font`, in pixels.
int textWidth(const QFont& font, const QString& text);

// The cells of the rows a grid shows (every column not hidden, also one
// scrolled aside) and its column heads that are wider than their column.
QList<ElidedText> elidedInGrid(const QTableView* grid);
// The shown labels, push and tool buttons, check boxes and options under
// `root` whose caption is wider than the room the widget draws it in.
QList<ElidedText> elidedCaptions(const QWidget* root);
// Both, for every shown grid and caption under `root` (and root itself).
QList<ElidedText> elidedTexts(const QWidget* root);

// One line per text, for a test's failure message.
QString describe(const QList<ElidedText>& texts);

} // namespace testkit
