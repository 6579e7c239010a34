/*
 * Returns 2, reaching lower() only through what its own header includes.
 */
#include "middle/middle.h"
int middle() { return lower() + 1; }
