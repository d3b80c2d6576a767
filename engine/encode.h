// encode.h: the marking encoding, the phase after the static order: one
// variable per place at its level, the initial marking, and what firing
// each transition needs and makes. A marking sets the variable of place q
// exactly when q holds a token.
#pragma once

#include <vector>

#include "dd.h"
#include "model.h"
#include "order.h"

using dd::BDD;

// What firing one transition needs and makes. With P = pre, Q = post:
//   enable = the places of P marked
//   fired  = Q marked, P minus Q empty: every marking firing leaves
//   source = P marked, Q minus P empty: every marking firing starts from
//   both   = the cube of the places of P and Q
struct Firing {
    BDD enable, fired, source, both;
    int top;                    // its highest level (least number)
    // Its places spread over more levels than lie above them: taking it
    // into the parts of a set saves less than the parts cost.
    bool wide;
};

// Transitions in the order in which their images are chained, with a
// table that finds the next one to take at a level: one that reaches up to
// it, or a wide one (taken at once, as -1). least[p][i] is the least of
// these keys among order[i .. i + 2^p).
struct Sequence {
    std::vector<int> order;
    std::vector<std::vector<int>> least;

    Sequence() = default;
    Sequence(const std::vector<int>& transitions,
             const std::vector<Firing>& firing);

    // The first i in [j, k) whose transition is wide or reaches level v or
    // above, or k.
    int reaching(int j, int k, int v) const;
};

struct Encoding {
    int places = 0;
    std::vector<int> level;             // place -> level, as ordered
    std::vector<BDD> var;               // the variable of each level
    BDD initialMarking;
    std::vector<Firing> firing;         // by transition
    Sequence forward;                   // file order
    Sequence backward;                  // last to first
    // from the lowest top level up: a union of terms then grows from the
    // bottom of the order, each term joining above those before it
    Sequence upward;

    const BDD& placeVar(int q) const { return var[level[q]]; }
};

// Declares the variables (the package session must be started) and builds
// the initial marking and each transition's firing.
Encoding encode(const Model& model, const Order& order);

// Cube of a set of places: the conjunction of their variables.
BDD placeCube(const Encoding& e, const std::vector<int>& places);
