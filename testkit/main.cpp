// Test runner: one QApplication (offscreen unless a display is asked for)
// for every GoogleTest case of the executable.
#include "platform/msgbox/dialogs.h"
#include "testkit/offscreen.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    testkit::OffscreenEnvironment environment;
    QApplication app(argc, argv);
    msgbox::useDialogs();
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
