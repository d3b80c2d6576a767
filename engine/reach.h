// reach.h: the reachable markings, the phase after the encoding.
#pragma once

#include "encode.h"

struct Reachable {
    BDD reach;                  // the reachable markings
    int maxNodes = 0;           // largest node count of reach, pass by pass
    int passes = 0;             // passes of the loop
};

// reach = least Z with Z = initialMarking union Img(Z)
Reachable reachability(const Encoding& e);
