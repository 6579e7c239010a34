#include "pos_transfer/shadedbutton.h"

#include "controls/shadebutton/shadedbutton.h"

#include <QResizeEvent>

namespace pos {

namespace {

// The faces are made for one size; layouts size the button after it is
// made, so they are made again whenever its size changes.
class ServerShadedButton : public shadebutton::CShadedButton {
public:
    using CShadedButton::CShadedButton;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        CShadedButton::resizeEvent(event);
        BuildFaces(7, 8, 10, 0, 0);
    }
};

} // namespace

QPushButton* makeShadedButton(const QString& text, QWidget* parent)
{
    auto* button = new ServerShadedButton(parent);
    button->setText(text);
    return button;
}

} // namespace pos
