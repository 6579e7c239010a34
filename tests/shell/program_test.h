// A fresh set with every window of the program registered; the windows a
// test opened are unloaded after it.
#pragma once

#include "app/programwindows.h"
#include "shell/frmmain.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

class ProgramTest : public testkit::TovalinTest {
protected:
    void SetUp() override { app::registerProgramWindows(); }
    void TearDown() override
    {
        shell::unloadAllWindows();
        testkit::settle();
    }
    frmMain* openMain() { return static_cast<frmMain*>(testkit::openWindow("frmMain")); }
};
