// order.h: the static variable order, the phase after reading: each place
// gets the level of its decision-diagram variable.
#pragma once

#include <vector>

#include "model.h"

struct Order {
    // The places taken by flows, in order, ended by -1 (places that no flow
    // reaches are not listed).
    std::vector<int> flow;
    std::vector<int> level;         // place -> variable index (its level)
};

// ww(q) = 2 if some transition with q in post has all of pre in flow, else 1
int ww(const Model& model, const std::vector<int>& flow, int q);
// The lowest place of weight 2, or -1.
int Max(const Model& model, const std::vector<int>& weight);

Order staticOrder(const Model& model);
