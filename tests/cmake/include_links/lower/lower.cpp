/*
 * Defines lower() as 1, the value middle() builds on.
 */
#include "lower/lower.h"
int lower() { return 1; }
