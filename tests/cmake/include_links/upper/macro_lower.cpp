// Includes lower.h through a macro, so the include line shows no path.
#define LOWER_HEADER "lower/lower.h"
#include LOWER_HEADER
int upper() { return lower() + 2; }
