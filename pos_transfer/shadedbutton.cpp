#include "pos_transfer/shadedbutton.h"

namespace pos {

QPushButton* makeShadedButton(const QString& text, QWidget* parent)
{
    // A plain push button until the shaded button library is in the tree.
    return new QPushButton(text, parent);
}

} // namespace pos
