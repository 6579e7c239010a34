// Every window of the program, registered by name in the window registry.
// Each library offers one registration function; this is the one place
// that calls them all (the program, the scenario runner and the screenshot
// tool use it). A library that adds windows adds its call here.
#pragma once

class QApplication;
class QString;

namespace app {
void registerProgramWindows();

// The control libraries ship in `folder` (beside the program): a registry
// that lacks them, or names files that are gone, gets them again.
void registerShippedControls(const QString& folder);

// What the program sets up before its first window: real message boxes,
// the toolkit's own texts in the users' language, the names its settings
// are kept under.
void prepareApplication(QApplication& application);

// The program from its command line (an optional program folder) to the end
// of its event loop: every window registered, the splash first. Returns the
// exit code.
int runProgram(QApplication& application);
}
