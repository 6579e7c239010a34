/*
 * Feeds pointer and key events to the X server and reads or changes window properties there, all
 * over one shared connection opened at first use. Requests are queued and flushed without waiting
 * for their effect, so a caller has to give the window manager time before it checks a result.
 */
#include "x11_input.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace x11input {

namespace {

Display* display()
{
    // Tried once: if the open fails, the null stays for the rest of the process.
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
    // The motion goes first, since a button event lands wherever the pointer is; -1 means the
    // screen the pointer is on.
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
    // A property that isn't set also returns Success, but with null data, and the list stays
    // empty. At most 4096 ids are read.
    if (XGetWindowProperty(d, DefaultRootWindow(d), stacking, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        // Xlib hands over format 32 items as longs, even where a long has 64 bits.
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) out.append(ids[i]);
        XFree(data);
    }
    return out;
}

BottomPanel::BottomPanel(int height)
{
    Display* d = display();
    if (!d) return;
    const int screen = DefaultScreen(d);
    const int width = DisplayWidth(d, screen);
    const int bottom = DisplayHeight(d, screen);
    window_ = XCreateSimpleWindow(d, RootWindow(d, screen), 0, bottom - height, width, height, 0, 0,
                                  BlackPixel(d, screen));
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, window_, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom; then each side's start and end
    const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    // Height 30 on a screen 1024 wide gives bottom 30, from 0 to 1023; this older property takes
    // just the first four numbers.
    XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 4);
    XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 12);
    // Mapped last, so that the type and struts are already set when the window manager first sees
    // the window.
    XMapWindow(d, window_);
    XFlush(d);
}

BottomPanel::~BottomPanel()
{
    // Still 0 if there was no display to create it on.
    if (!window_) return;
    XDestroyWindow(display(), window_);
    XFlush(display());
}

} // namespace x11input
