#include "x11_input.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace x11input {

namespace {

Display* display()
{
    static Display* d = XOpenDisplay(nullptr);
    return d;
}

} // namespace

bool available()
{
    int event, error, major, minor;
    return display() && XTestQueryExtension(display(), &event, &error, &major, &minor);
}

void clickAt(QPoint global)
{
    Display* d = display();
    XTestFakeMotionEvent(d, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
}

void tapShift()
{
    Display* d = display();
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    XTestFakeKeyEvent(d, shift, True, CurrentTime);
    XTestFakeKeyEvent(d, shift, False, CurrentTime);
    XFlush(d);
}

QList<unsigned long> stackingOrder()
{
    Display* d = display();
    const Atom stacking = XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    QList<unsigned long> out;
    if (XGetWindowProperty(d, DefaultRootWindow(d), stacking, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) out.append(ids[i]);
        XFree(data);
    }
    return out;
}

} // namespace x11input
