/* the floor below */ #include "lower/lower.h"
int upper() { return lower() + 2; }
