// Test runner: one QApplication (offscreen unless a display is asked for)
// for every GoogleTest case of the executable.
#include "platform/msgbox/dialogs.h"
#include "testkit/offscreen.h"
#include "testkit/writes_seen.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    testkit::OffscreenEnvironment environment;
#ifdef TOVALIN_USERS_LOCALE
    // Set before the application reads it: the locale picks the fonts (and
    // so the widths) and the formats the users see.
    qputenv("LANG", TOVALIN_USERS_LOCALE);
    qputenv("LC_ALL", TOVALIN_USERS_LOCALE);
#endif
    QApplication app(argc, argv);
    testkit::recordWritesSeen(QString::fromLocal8Bit(argv[0]));
    msgbox::useDialogs();
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
