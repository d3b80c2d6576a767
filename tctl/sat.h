// sat.h: TCTL evaluation of one formula over the timed state graph.
#pragma once

#include "graph.h"

#include <optional>

// One evaluation of one formula: it owns every list it computes. Each node
// is evaluated once, since a node may be the child of several others.
struct Evaluation {
    Evaluation(const Net& net, const Graph& graph, const Formula& formula);

    const Net& net;
    const Graph& graph;
    const Formula& formula;
    StateList all;                                  // every state
    std::vector<std::optional<StateList>> results;  // of node k, once known
    // During one timed operator: least and greatest time from a state to the
    // operator's targets; -1 while unknown. 64 bits, so that UNBOUNDED lies
    // above every bound a file can write.
    std::array<long long, MAX_STATES> minT;
    std::array<long long, MAX_STATES> maxT;
};

const long long UNBOUNDED = 0x7fffffffffffffffLL;

// Sat(k) = { s : s satisfies node k }, held by the evaluation
const StateList& Sat(Evaluation& e, int k);
