// Defines LOWER_ROW before the include, so rows in table.inc can become functions.
#define LOWER_ROW(name, value) int name() { return value; }
#include "lower/table.inc"
