/*
 * Defines upper() inline, so whoever includes this also gets lower.h.
 */
#pragma once
#include "lower/lower.h"
inline int upper() { return lower() + 2; }
