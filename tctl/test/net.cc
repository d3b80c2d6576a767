/*
 * Turns net texts written inside tests into a Net and its state graph. net wraps bare rows into a
 * whole file, which build passes through load before generating the graph. The other helpers
 * mostly flatten lists and edges into vectors that EXPECT_EQ can compare.
 */
#include "net.h"

#include <gtest/gtest.h>

#include <sstream>

bool load(const std::string& text, Net& net, std::string* err) {
    std::istringstream in(text);
    std::ostringstream refusal;
    bool ok = readNet(in, "case.net", refusal, net);
    if (err != nullptr)
        *err = refusal.str();
    return ok;
}

Built build(const std::string& text) {
    Built b;
    std::string err;
    // A refusal fails the test without stopping it: the graph is still generated from b.net.
    EXPECT_TRUE(load(text, b.net, &err)) << err;
    b.graph = generateGraph(b.net);
    return b;
}

std::vector<int> items(const StateList& list) {
    return std::vector<int>(list.begin(), list.end());
}

StateList makeList(const std::vector<int>& states) {
    StateList list;
    // Nothing is sorted here, so pass states in ascending order.
    for (int s : states)
        list.append(s);
    return list;
}

std::vector<std::pair<int, int>> marking(const State& s) {
    std::vector<std::pair<int, int>> out;
    for (const Tokens& m : s.marking)
        out.push_back({m.place, m.count});
    return out;
}

std::vector<int> succOf(const Graph& g, int s) {
    std::vector<int> out;
    for (const Edge& e : g.edges[s])
        out.push_back(e.to);
    return out;
}

std::vector<int> delaysOf(const Graph& g, int s) {
    std::vector<int> out;
    for (const Edge& e : g.edges[s])
        out.push_back(e.delay);
    return out;
}

std::string net(const std::string& rows, const std::string& placeRows,
                const std::string& formulaRows) {
    // Non-empty rows must end in a newline, or the closing @ joins the last row.
    return "is_suspend\n" + rows + "@\ntokens\n" + placeRows +
           "@\nlatter_formula\n" + formulaRows + "@\n";
}

std::string pausedJob(const std::string& formulaRows) {
    // t0's 5 units shrink to 3, then 1, as t1 fires twice after 2; at 1 it comes before t1.
    return net("t0 0,1. 3. 5 1 1\nt1 1. 2. 2 1 0\nt2 2. 1. 1 1 0\n",
               "0 p0 1\n1 p1 1\n2 p2 0\n3 p3 0\n", formulaRows);
}
