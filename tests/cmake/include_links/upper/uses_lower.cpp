/*
 * Returns 3, with lower() declared by a directly included header.
 */
#include "lower/lower.h"
#include <string>
int upper() { return lower() + 2; }
