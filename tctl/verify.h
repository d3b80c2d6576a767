// verify.h: the verdict of each formula, and the search for the parameter x.
#pragma once

#include "sat.h"

#include <cstdio>
#include <functional>

const int X_NONE = -1;   // search result: valid for no x
const int X_ANY = -2;    // search result: valid for any x

// wall-clock milliseconds of a steady clock, for the time lines
long long clockMs();

// least x with valid(x), valid from there upward; X_NONE: not valid at 500
int leastX(const std::function<bool(int)>& valid);
// greatest x with valid(x), valid from there downward; X_ANY: valid at 500;
// X_NONE: valid at none of 500, 250, ..., 1 nor at 0
int greatestX(const std::function<bool(int)>& valid);

// Writes the lines of each formula in file order on `report`. Returns the
// clock reading taken with the last formula's lines, or -1 when the last
// formula has none (its parameter sits on a node without "<" or ">" to
// search by).
long long verifyFormulas(const Net& net, const Graph& graph,
                         std::FILE* report);
