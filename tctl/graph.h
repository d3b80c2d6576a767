// graph.h: the timed state graph of a KELMO, at most 100 states, and its
// generation from the initial marking.
#pragma once

#include "fire.h"
#include "lists.h"

const int MAX_STATES = 100;   // states of the timed state graph
const int HASH_SIZE = 401;    // chains of states by hash key

struct Edge {
    int to;      // the state reached by one firing
    int delay;   // the time that elapsed
};

struct Graph {
    std::vector<State> states;             // state i; 0 is the initial state
    std::vector<ShortList<Edge>> edges;    // of state i, in firing order
    std::array<std::vector<int>, HASH_SIZE> chains;  // states by hash key,
                                                     // in the order stored
    bool tooManyStates = false;  // a 101st distinct state turned up: states
                                 // holds the first 100, not all explored
};

// the sum of the marked places, modulo HASH_SIZE: token counts and clocks
// stay out, so states that differ only in them share a chain
int hashKey(const State& s);
bool sameState(const State& A, const State& B);
// Explores breadth-first from the initial marking of the places; stops at
// the 101st distinct state.
Graph generateGraph(const Net& net);
// every state of the graph, ascending
StateList allStates(const Graph& graph);
