/*
 * Returns 3 from lowerMore(), whose whole body comes with the header.
 */
#include "lower/more.hpp"
int upper() { return lowerMore(); }
