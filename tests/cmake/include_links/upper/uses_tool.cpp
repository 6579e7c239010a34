/*
 * Returns 3, a constant taken straight from the tool's header.
 */
#include "tool/tool.h"
int upper() { return kTool; }
