// reach.cc: the reachable markings and the largest node count of the
// reachable set along the way. Takes the Encoding; leaves Reachable.

#include "reach.h"

#include <algorithm>

#include "image.h"

// The frontier alone is expanded, and each image starts from the frontier
// as enlarged by the transitions before it, so one pass can follow several
// firings. The node count is taken of reach at the start of every pass.
Reachable reachability(const Encoding& e) {
    Reachable r;
    BDD frontier = e.initialMarking;
    r.reach = e.initialMarking;
    for (;;) {
        ++r.passes;
        frontier = chainedImages(e, frontier);
        BDD fresh = frontier - r.reach;         // new only
        frontier = fresh;
        r.maxNodes = std::max(r.maxNodes, dd::nodeCount(r.reach));
        r.reach += fresh;
        if (fresh.IsZero())                     // done?
            return r;
    }
}
