// Text a user sees cut short: a grid cell or column head narrower than its
// text (or out of sight), a caption wider than its label or button, a box
// narrower than its text. Each text is measured in the widget's own font,
// with the margins the style draws it within, against the width the widget
// gives it in sight, so a test catches "0…", "￥1,024.0" or "00.00" without
// a picture.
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

// How a grid's columns are seen: as the grid stands (a column scrolled
// aside, or beyond the edge of the window, is not seen), or each once the
// user has scrolled to it (a list meant to scroll sideways).
enum class Sight { AsItStands, ScrolledTo };

// The cells of the rows a grid shows and its column heads that are wider
// than the part of their column in sight (a column out of sight has none,
// so every text in it counts).
QList<ElidedText> elidedInGrid(const QTableView* grid, Sight sight = Sight::AsItStands);
// The shown labels, push and tool buttons, check boxes and options under
// `root` whose caption is wider than the room the widget draws it in.
QList<ElidedText> elidedCaptions(const QWidget* root);
// The shown boxes under `root` (edit lines of combo and date boxes too)
// whose text is wider than the room the box shows it in, so that it shows
// only a part of it.
QList<ElidedText> elidedBoxes(const QWidget* root);
// All three, for every shown grid, caption and box under `root` (and root
// itself).
QList<ElidedText> elidedTexts(const QWidget* root);

// One line per text, for a test's failure message.
QString describe(const QList<ElidedText>& texts);

} // namespace testkit
