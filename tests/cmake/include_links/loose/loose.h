/*
 * A header-only constant, inline so several sources can share it.
 */
#pragma once
inline constexpr int kLoose = 4;
