// encode.h: the marking encoding, the phase after the static order: one
// variable per place at its level, the initial marking, and what firing
// each transition needs and makes. A marking sets the variable of place q
// exactly when q holds a token.
#pragma once

#include <memory>
#include <vector>

#include "dd.h"
#include "model.h"
#include "order.h"

using dd::BDD;

// What firing one transition needs and makes. With P = pre, Q = post,
// E = P minus Q (emptied), N = Q minus P (filled), R = P and Q (read):
//   enable = the places of P marked
//   fired  = N and R marked, E empty: every marking firing leaves
//   source = P marked, N empty: every marking firing starts from
//   both   = the cube of the places of E and N, which firing changes
// A read place is tested, not forgotten and set again: the sets are those
// of forgetting all of P and Q, in smaller steps.
//
// A unit of transitions that all empty the same places and fill the same,
// differing only in the places they read, fires as one transition that
// reads any of their read sets: enable, fired and source hold the
// disjunction of the read cubes in place of one.
//
// A group of wide units that all change some places alike (C: each of
// them empties or each fills) fires as C's change, made once, followed by
// the union of the units' changes of their other places: the changes of
// distinct places commute, so this is the union of the units' own images
// (or terms), with the walk of the whole set for C done once instead of
// once per unit. Then enable, fired, source and both are C's, and members
// holds the units without C, which mostly lie within a few levels.
struct Sequence;

struct Firing {
    BDD enable, fired, source, both;
    int top;                    // its highest level (least number)
    // Its places spread over more levels than lie above them: taking it
    // into the parts of a set saves less than the parts cost.
    bool wide;
    std::shared_ptr<const Sequence> members;    // of a group, else null
    // The places that every member reads above all the places the unit
    // changes or reads otherwise (the flags and turns that a process tests
    // far above its own places), as levels from the top; then the top and
    // width of the rest. In a part of a set where those levels are fixed,
    // the unit fires below the part's level (with each read marked) or not
    // at all (with one empty), as a unit of the rest alone would.
    std::vector<int> reads;
    int localTop = 0;
    bool localWide = false;
    int bottom = 0;             // its lowest level (greatest number)
};

// Units in the order in which their images are chained or their terms
// joined, with a table that finds the next one to take at a level: one
// that reaches up to it, or a wide one (taken at once, as -1). least[p][i]
// is the least of these keys among steps[i .. i + 2^p).
struct Sequence {
    std::vector<Firing> steps;
    std::vector<std::vector<int>> least;

    Sequence() = default;
    explicit Sequence(std::vector<Firing> units);

    int size() const { return int(steps.size()); }
    // The first i in [j, k) whose unit is wide or reaches level v or
    // above, or k.
    int reaching(int j, int k, int v) const;
    // The same where the levels the units read above the rest count as
    // fixed: the first whose rest is wide or reaches v or above.
    int reachingBelowReads(int j, int k, int v) const;
    // Whether some unit of [j, k) reads places above the rest.
    bool reads(int j, int k) const { return readers[k] > readers[j]; }
    // Whether the units read some place at level v above the rest, and the
    // least such level at v or below it (INT_MAX when there is none).
    bool readAt(int v) const;
    int firstReadFrom(int v) const;
    // The levels from the top down to the last of those.
    int readLevels() const { return int(firstRead.size()); }

private:
    std::vector<std::vector<int>> leastBelowReads;
    std::vector<int> readers;           // units with reads before each
    std::vector<int> firstRead;         // by level
};

struct Encoding {
    int places = 0;
    std::vector<int> level;             // place -> level, as ordered
    std::vector<BDD> var;               // the variable of each level
    BDD initialMarking;
    std::vector<Firing> firing;         // by transition
    // Runs of adjacent transitions as units, in an order that chains the
    // same images as file order (units that commute may trade places, the
    // lowest first). The chained images of a run are the image of its
    // unit: after one of the run fires, either its emptied places are
    // empty and no other is enabled, or the run empties nothing and a
    // second firing makes what the second transition alone makes from the
    // marking before the first (it reads none of the filled places, and
    // filling them twice fills them once). Backwards, no marking from
    // which one of the run fires is left by another (firing empties what
    // the first needs marked or fills what it needs empty), unless the run
    // changes nothing. Runs of four or more adjacent wide units that all
    // empty one place fire as groups: after one of them fires, that place
    // is empty and none of them is enabled, so their chained images are
    // the union of their images of the set before them.
    Sequence forward;
    // Units of transitions wherever they stand, and four or more wide
    // units with a common change as groups (a union of terms and a least
    // fixpoint do not depend on the order of the units). The terms of
    // preImg are joined from the lowest top level up, so that their union
    // grows from the bottom of the order, each term joining above those
    // before it.
    Sequence upward;
    // The backward fixpoints take first the units whose transitions get
    // enabled late in the flow of tokens (the wave in which they would be
    // enabled if places stayed marked): the predecessors then follow a
    // firing sequence back within one pass (on most contest models 1.5 to
    // 5 times fewer passes than last to first in file order).
    Sequence backward;

    const BDD& placeVar(int q) const { return var[level[q]]; }
};

// Declares the variables (the package session must be started) and builds
// the initial marking and each transition's firing.
Encoding encode(const Model& model, const Order& order);

// Cube of a set of places: the conjunction of their variables.
BDD placeCube(const Encoding& e, const std::vector<int>& places);
