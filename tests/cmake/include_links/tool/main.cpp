/*
 * Exits with 0, because kTool is 3, which reports success.
 */
#include "tool/tool.h"
int main() { return kTool - 3; }
