// The header comes from a definition of the build, which this file cannot see.
#include UPPER_CHOSEN_HEADER
int upper() { return 2; }
