// The server's shaded push buttons, all set up alike (shade 7,
// granularity 8, highlight 10, colouring 0, colour 0), drawn by the shaded
// button of the controls library.
#pragma once

#include <QPushButton>

namespace pos {

QPushButton* makeShadedButton(const QString& text, QWidget* parent);

} // namespace pos
