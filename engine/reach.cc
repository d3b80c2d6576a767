// reach.cc: the reachable markings and the largest node count of the
// reachable set along the way. Takes the Encoding; leaves Reachable.

#include "reach.h"

#include <algorithm>

#include "image.h"

// The frontier is expanded, and each image starts from the frontier as
// enlarged by the transitions before it, so one pass can follow several
// firings. The node count is taken of reach at the start of every pass.
//
// Every marking of reach outside the frontier has had its successors taken
// in the pass after the one that found it, and they are in reach. So images
// chained from any set between the frontier and reach add the same markings
// to reach (the frontier is in the set at every link of the chain, and the
// rest yields markings of reach only): a pass starts from reach itself where
// its diagram is the smaller. And a pass adds nothing exactly when the
// frontier's own successors lie within reach: then reach is closed, and the
// chained images of the frontier stay in it. Where the units and groups that
// the question takes are less than half the steps of a chained pass (wide
// transitions that share a change, which a chained pass takes one by one),
// it is asked first: that ends the loop without the last pass's chained
// images, over the largest sets, and a pass that will add something is
// mostly told so by the first images examined. Elsewhere the question costs
// about as much as the last pass (measured on the contest models).
Reachable reachability(const Encoding& e) {
    return *reachabilityUnless(e, nullptr);
}

std::optional<Reachable> reachabilityUnless(
    const Encoding& e,
    const std::function<bool(const BDD& reach, int nodes)>& stop) {
    Reachable r;
    BDD frontier = e.initialMarking;
    r.reach = e.initialMarking;
    bool askFirst = 2 * e.upward.size() <= e.forward.size();
    for (;;) {
        ++r.passes;
        int nodes = dd::nodeCountOver(r.reach, r.maxNodes);
        if (nodes > r.maxNodes) {
            r.maxNodes = nodes;
            if (stop && stop(r.reach, nodes))
                return std::nullopt;
        }
        if (askFirst && imagesWithin(e, frontier, r.reach))     // done?
            return r;
        const BDD& from =
            dd::fewerNodes(r.reach, frontier, 1) ? r.reach : frontier;
        frontier = chainedImages(e, from);
        BDD fresh = frontier - r.reach;         // new only
        frontier = fresh;
        r.reach += fresh;
        if (fresh.IsZero())                     // done?
            return r;
    }
}
