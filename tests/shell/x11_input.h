// The user's own hands on a real X server: pointer clicks and key presses
// sent through the server (XTest), so that the window manager sees them as
// it sees a user's, and the stacking order the manager keeps.
#pragma once

#include <QList>
#include <QPoint>

namespace x11input {

// Whether the server takes such input (the XTest extension is there).
bool available();
// A click of the left button at a point of the screen.
void clickAt(QPoint global);
// A press and release of the Shift key, to whichever window has the keyboard.
void tapShift();
// The managed windows from the bottom of the stack to the top (their ids).
QList<unsigned long> stackingOrder();

// A panel along the bottom of the screen, as a desktop's task bar: a dock
// window of the whole width that reserves its height for itself (its
// struts), so that the window manager's work area leaves it out. Gone
// with this object.
class BottomPanel {
public:
    explicit BottomPanel(int height);
    ~BottomPanel();
    BottomPanel(const BottomPanel&) = delete;
    BottomPanel& operator=(const BottomPanel&) = delete;

private:
    unsigned long window_ = 0;
};

} // namespace x11input
