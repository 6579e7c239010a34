// Every window of the program, registered by name in the window registry.
// Each library offers one registration function; this is the one place
// that calls them all (the program, the scenario runner and the screenshot
// tool use it). A library that adds windows adds its call here.
#pragma once

class QApplication;

namespace app {
void registerProgramWindows();

// The program from its command line (an optional program folder) to the end
// of its event loop: every window registered, the splash first. Returns the
// exit code.
int runProgram(QApplication& application);
}
