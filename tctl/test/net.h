// net.h: helpers shared by the unit tests: nets written inline are read
// exactly as the program reads a file.
#pragma once

#include "verify.h"

#include <string>
#include <utility>
#include <vector>

// A net read from a text, and its state graph.
struct Built {
    Net net;
    Graph graph;
};

// Reads `text` into `net`; the refusal line, if any, in *err.
bool load(const std::string& text, Net& net, std::string* err = nullptr);
// load, then generate the state graph; the test fails on a refusal
Built build(const std::string& text);
std::vector<int> items(const StateList& list);
StateList makeList(const std::vector<int>& states);
// marking of a state as place:count pairs, in list order
std::vector<std::pair<int, int>> marking(const State& s);
std::vector<int> succOf(const Graph& g, int s);
std::vector<int> delaysOf(const Graph& g, int s);
// a whole file from transition rows and place rows; the formula rows default
// to the one node "true"
std::string net(const std::string& rows, const std::string& placeRows,
                const std::string& formulaRows = "1 0 0 true 0 0\n");

// A job t0 needs places 0 and 1 for 5 time units and is suspended whenever
// t1 borrows place 1 (t2 gives it back); it ends by marking place 3 (p3).
// Six states in a chain: 0 -2-> 1 -1-> 2 -2-> 3 -1-> 4 -1-> 5; p0 is marked
// in 0 to 4, p1 in 0, 2, 4, p2 in 1, 3 and p3 in 5 alone.
std::string pausedJob(const std::string& formulaRows = "1 0 0 true 0 0\n");
