// firing.h: the firing rule over explicit markings, marking by marking: the
// reference that the tests and the fuzz oracles hold the diagrams against.
// A marking is a set of at most 32 places, as bits (bit q: place q marked).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model.h"

using Marking = std::uint32_t;
using Markings = std::set<Marking>;

// The two lists of a transition.
struct Arcs {
    Marking pre = 0, post = 0;
};

struct ExplicitNet {
    int places = 0;
    Marking initial = 0;
    std::vector<Marking> pre, post;     // by transition

    // The net of a model of at most 32 places.
    static ExplicitNet of(const Model& model);
    // A transition t0, t1, ... more.
    void add(const Arcs& a) {
        pre.push_back(a.pre);
        post.push_back(a.post);
    }
    // As a token-net file: transitions t0, t1, ..., places p0, p1, ...
    std::string text() const;

    // t fires in m when pre t is within m, and leaves (m minus pre t)
    // union post t
    bool enabled(Marking m, int t) const { return (m & pre[t]) == pre[t]; }
    Marking fire(Marking m, int t) const { return (m & ~pre[t]) | post[t]; }

    Markings successors(const Markings& M) const;
    // The markings of within with pre marked and post minus pre empty whose
    // firing ends in M.
    Markings predecessors(const Markings& within, const Markings& M) const;
    Markings reachable() const;
    // least Z with Z = R union (predecessors(within, Z) intersect L)
    Markings leastEU(const Markings& within, const Markings& R,
                     const Markings& L) const;
};

// Writers that each take every lock place and give them back, readers that
// take one lock each, and a few moves along other places, with the places
// numbered at random: many transitions spread over the order that share
// the change of the locks (emptied by every writer start, filled by every
// writer end), listed mostly side by side, with a reader or a move between
// them now and then.
ExplicitNet lockNet(unsigned seed);

// Processes that each move a token round a cycle of their own places, each
// step reading some of a few flags that sit above them: flags that a pair
// of transitions turns off and on (through a place of their own, or from
// nothing, so that the flag is free of every other place), and one that
// nothing changes (marked or not from the start), as mutual exclusion
// protocols test turns and the flags of the others far above their own
// places.
ExplicitNet flagNet(unsigned seed);
