/*
 * Defines lowerMore() in the header, inline so several sources may include it.
 */
#pragma once
inline int lowerMore() { return 3; }
