// Every window of the program, registered by name in the window registry.
// Each library offers one registration function; this is the one place
// that calls them all (the program, the scenario runner and the screenshot
// tool use it). A library that adds windows adds its call here.
#pragma once

namespace shell {
void registerProgramWindows();
}
