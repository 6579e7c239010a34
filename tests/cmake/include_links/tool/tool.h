/*
 * Holds the constant from which main() gets its exit code.
 */
#pragma once
inline constexpr int kTool = 3;
