// reach.h: the reachable markings, the phase after the encoding.
#pragma once

#include <functional>
#include <optional>

#include "encode.h"

struct Reachable {
    BDD reach;                  // the reachable markings
    int maxNodes = 0;           // largest node count of reach, pass by pass
    int passes = 0;             // passes of the loop
};

// reach = least Z with Z = initialMarking union Img(Z)
Reachable reachability(const Encoding& e);

// The same loop, given up where stop says so at the start of a pass (given
// reach and the node count of reach just taken): then none.
std::optional<Reachable> reachabilityUnless(
    const Encoding& e,
    const std::function<bool(const BDD& reach, int nodes)>& stop);
