// The timed state graph: states, edges with their times, and hash chains.
#include "net.h"

#include <gtest/gtest.h>

namespace {

TEST(Graph, PausedJob) {
    Built b = build(pausedJob());
    const Graph& g = b.graph;
    EXPECT_EQ(g.states.size(), 6u);
    EXPECT_FALSE(g.tooManyStates);
    EXPECT_EQ(items(allStates(g)), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    const int time[] = {2, 1, 2, 1, 1};
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(succOf(g, s), std::vector<int>{s + 1});
        EXPECT_EQ(delaysOf(g, s), std::vector<int>{time[s]});
    }
    EXPECT_EQ(succOf(g, 5), std::vector<int>{});
    // keys: places 0+1, 0+2 and 3; states 2 and 4 differ from 0 in clocks only
    EXPECT_EQ(g.chains[1], (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(g.chains[2], (std::vector<int>{1, 3}));
    EXPECT_EQ(g.chains[3], std::vector<int>{5});
    EXPECT_EQ(g.chains[0], std::vector<int>{});
}

// a state of its marking, running clocks and frozen clocks
State stateOf(std::vector<Tokens> marking, std::vector<Clock> running,
              std::vector<Clock> frozen) {
    State s;
    for (const Tokens& m : marking)
        s.marking.push(m);
    for (const Clock& c : running)
        s.running.push(c);
    for (const Clock& c : frozen)
        s.frozen.push(c);
    return s;
}

TEST(Graph, SameStateIsExact) {
    State plain = stateOf({{0, 1}, {1, 1}}, {{0, 5}, {1, 2}}, {});
    // the same marking listed the other way
    EXPECT_TRUE(sameState(plain, stateOf({{1, 1}, {0, 1}}, {{0, 5}, {1, 2}},
                                         {})));
    // the same, with a clock of t2 frozen
    State paused = stateOf({{0, 1}, {1, 1}}, {{0, 5}, {1, 2}}, {{2, 3}});
    EXPECT_FALSE(sameState(plain, paused));
    EXPECT_FALSE(sameState(paused, plain));
    EXPECT_FALSE(sameState(paused, stateOf({{0, 1}, {1, 1}},
                                           {{0, 5}, {1, 2}}, {{2, 4}})));
    EXPECT_FALSE(sameState(plain, stateOf({{0, 1}, {1, 1}}, {{0, 4}, {1, 2}},
                                          {})));
    EXPECT_FALSE(sameState(plain, stateOf({{0, 1}, {1, 2}}, {{0, 5}, {1, 2}},
                                          {})));
    // one place more, or one less
    EXPECT_FALSE(sameState(plain, stateOf({{0, 1}, {1, 1}, {2, 1}},
                                          {{0, 5}, {1, 2}}, {})));
    EXPECT_FALSE(sameState(plain, stateOf({{0, 1}}, {{0, 5}, {1, 2}}, {})));
}

TEST(Graph, TwinEdgesAndSelfLoops) {
    // t0 and t1 both move the token of p0 to p1: two edges to one state
    Built b = build(net("t0 0. 1. 2 1 0\nt1 0. 1. 2 1 0\n",
                        "0 p0 1\n1 p1 0\n"));
    EXPECT_EQ(b.graph.states.size(), 2u);
    EXPECT_EQ(succOf(b.graph, 0), (std::vector<int>{1, 1}));
    EXPECT_EQ(delaysOf(b.graph, 0), (std::vector<int>{2, 2}));
    EXPECT_EQ(succOf(b.graph, 1), std::vector<int>{});
    // needing nothing, t0 fires again and again from the empty marking
    b = build(net("t0 . . 2 1 0\n", ""));
    EXPECT_EQ(b.graph.states.size(), 1u);
    EXPECT_EQ(succOf(b.graph, 0), std::vector<int>{0});
    EXPECT_EQ(b.graph.chains[0], std::vector<int>{0});
}

TEST(Graph, KeysWrap) {
    std::string rows;
    for (int p = 0; p < 30; ++p)
        rows += std::to_string(p) + " p" + std::to_string(p) + " 1\n";
    Built b = build(net("", rows));
    EXPECT_EQ(b.graph.chains[34], std::vector<int>{0});   // 435 mod 401
}

// t0 moves the tokens of p0 to p1 one by one: n + 1 states
TEST(Graph, StateLimit) {
    for (int tokens : {99, 100}) {
        SCOPED_TRACE(tokens);
        Built b = build(net("t0 0. 1. 1 1 0\n",
                            "0 p0 " + std::to_string(tokens) + "\n1 p1 0\n"));
        EXPECT_EQ(b.graph.states.size(), 100u);
        EXPECT_EQ(b.graph.tooManyStates, tokens == 100);
    }
}

} // namespace
