// TCTL evaluation: one formula at a time on hand-sized nets.
#include "net.h"

#include <gtest/gtest.h>

namespace {

// the states that satisfy the first formula of the net
std::vector<int> sat(const Built& b) {
    Evaluation e(b.net, b.graph, b.net.formulas[0]);
    return items(Sat(e, b.net.formulas[0].root()));
}

const std::vector<int> ALL = {0, 1, 2, 3, 4, 5};

struct SatCase { const char* name; const char* rows; std::vector<int> states; };
// on pausedJob: the chain 0 -2-> 1 -1-> 2 -2-> 3 -1-> 4 -1-> 5
const SatCase kPausedCases[] = {
    {"true", "1 0 0 true 0 0\n", ALL},
    {"place", "1 0 0 p1 0 0\n", {0, 2, 4}},
    {"unmarked name", "1 0 0 pzz 0 0\n", {}},
    {"and", "1 0 0 p0 0 0\n2 0 0 p1 0 0\n3 0 0 and 1 2\n", {0, 2, 4}},
    {"or", "1 0 0 p2 0 0\n2 0 0 p3 0 0\n3 0 0 or 1 2\n", {1, 3, 5}},
    {"not", "1 0 0 p0 0 0\n2 0 0 not 0 1\n", {5}},
    {"not true", "1 0 0 true 0 0\n2 0 0 not 0 1\n", {}},
    {"Rarrow", "1 0 0 p1 0 0\n2 0 0 p2 0 0\n3 0 0 Rarrow 1 2\n", {1, 3, 5}},
    {"EU", "1 0 0 p0 0 0\n2 0 0 p3 0 0\n3 0 0 EU 1 2\n", ALL},
    {"EU of nothing", "1 0 0 p0 0 0\n2 0 0 pzz 0 0\n3 0 0 EU 1 2\n", {}},
    {"AU", "1 0 0 p1 0 0\n2 0 0 p2 0 0\n3 0 0 AU 1 2\n", {0, 1, 2, 3}},
    {"EF", "1 0 0 p1 0 0\n2 0 0 EF 0 1\n", {0, 1, 2, 3, 4}},
    {"AF past a deadlock", "1 0 0 p2 0 0\n2 0 0 AF 0 1\n", {0, 1, 2, 3}},
    {"AG at a deadlock", "1 0 0 p3 0 0\n2 0 0 AG 0 1\n", {5}},
    {"AG broken ahead", "1 0 0 p0 0 0\n2 0 0 AG 0 1\n", {}},
    {"AG true", "1 0 0 true 0 0\n2 0 0 AG 0 1\n", ALL},
    // first-hit times to state 5: 7, 5, 4, 2, 1, 0
    {"EF <= 5", "1 0 0 p3 0 0\n2 <= 5 EF 0 1\n", {1, 2, 3, 4, 5}},
    {"EF <= 7", "1 0 0 p3 0 0\n2 <= 7 EF 0 1\n", ALL},
    {"EF < 7", "1 0 0 p3 0 0\n2 < 7 EF 0 1\n", {1, 2, 3, 4, 5}},
    {"EF > 0 misses the target", "1 0 0 p3 0 0\n2 > 0 EF 0 1\n",
     {0, 1, 2, 3, 4}},
    {"AF >= 2", "1 0 0 p3 0 0\n2 >= 2 AF 0 1\n", {0, 1, 2, 3}},
    {"AU < 5", "1 0 0 p0 0 0\n2 0 0 p3 0 0\n3 < 5 AU 1 2\n", {2, 3, 4, 5}},
    // the inner operator gives {4, 5}, from which the times are 6, 4, 3, 1
    {"timed in timed", "1 0 0 p3 0 0\n2 <= 1 EF 0 1\n3 <= 5 EF 0 2\n",
     {1, 2, 3, 4, 5}},
};

TEST(Sat, PausedJob) {
    for (const SatCase& c : kPausedCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sat(build(pausedJob(c.rows))), c.states);
    }
}

// "true" is a list of the evaluation's own, like every other result.
TEST(Sat, TrueIsAListOfItsOwn) {
    Built b = build(pausedJob());
    Evaluation e(b.net, b.graph, b.net.formulas[0]);
    const StateList& R = Sat(e, 1);
    EXPECT_EQ(items(R), ALL);
    EXPECT_NE(&R, &e.all);
    EXPECT_EQ(&Sat(e, 1), &R);   // evaluated once
}

TEST(Sat, FirstHitTimesOfTheChain) {
    Built b = build(pausedJob("1 0 0 p3 0 0\n2 <= 5 EF 0 1\n"));
    Evaluation e(b.net, b.graph, b.net.formulas[0]);
    EXPECT_EQ(items(Sat(e, 2)), (std::vector<int>{1, 2, 3, 4, 5}));
    const long long times[] = {7, 5, 4, 2, 1, 0};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(e.minT[s], times[s]) << s;
        EXPECT_EQ(e.maxT[s], times[s]) << s;
    }
}

// tx runs 5 units on its own; t0 and t1 take 2 and then 1 of them:
// 0 -2-> 1 -1-> 2 -2-> 3, where tx has run 0, 2, 3 units on entering 0, 1, 2
// and is no longer enabled in 3
const std::string kClockRows =
    "tx 0. 4. 5 1 0\nt0 1. 2. 2 1 0\nt1 2. 3. 1 1 0\n";
const std::string kClockPlaces = "0 pq 1\n1 p0 1\n2 p1 0\n3 p2 0\n4 pr 0\n";

TEST(Sat, ClockAtom) {
    struct { int bound; std::vector<int> states; } cases[] = {
        {0, {0}},     // 0 <= 0 and 0 + 2 >= 0; 2 and 3 are past 0 already
        {1, {0}},
        {2, {0, 1}},  // in 1: 2 <= 2 and 2 + 1 >= 2
        {4, {2}},     // in 1: 2 + 1 < 4; in 2: 3 <= 4 and 3 + 2 >= 4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        EXPECT_EQ(sat(build(net(kClockRows, kClockPlaces,
                                "1 0 " + std::to_string(c.bound) +
                                    " tx 0 0\n"))),
                  c.states);
    }
    EXPECT_EQ(sat(build(net(kClockRows, kClockPlaces, "1 0 0 tzz 0 0\n"))),
              std::vector<int>{});
    // enabled but never firing: a negative priority leaves no successor
    EXPECT_EQ(sat(build(net("tx . . 5 -1 0\n", "", "1 0 5 tx 0 0\n"))),
              std::vector<int>{});
}

// From 0 two firings of no time lead to the target 1 and to 2, which needs
// 5 more units: not every path reaches the target within 3.
TEST(Sat, SlowestPathCountsEvenAfterAQuickOne) {
    const std::string rows =
        "ta 0. 1. 0 1 0\ntb 0. 2. 0 1 0\ntc 2. 1. 5 1 0\n";
    const std::string placeRows = "0 p0 1\n1 pg 0\n2 p2 0\n";
    Built b = build(net(rows, placeRows, "1 0 0 pg 0 0\n2 <= 3 AF 0 1\n"));
    Evaluation e(b.net, b.graph, b.net.formulas[0]);
    EXPECT_EQ(items(Sat(e, 2)), std::vector<int>{1});
    EXPECT_EQ(e.minT[0], 0);
    EXPECT_EQ(e.maxT[0], 5);
    EXPECT_EQ(sat(build(net(rows, placeRows, "1 0 0 pg 0 0\n2 <= 5 AF 0 1\n"))),
              (std::vector<int>{0, 1, 2}));
}

// 0 -> 1 -> {2, 3}; 2 -10-> 4, and 3 -> 5 -> 6 -> 4 one unit each. State 1
// learns its quick way through 3 only in the last pass, after state 0 was
// relaxed in that pass; the time of 0 is 1 + 4 all the same.
TEST(Sat, QuickestPathFoundLateStillReachesEarlierStates) {
    Built b = build(net("tw 0. 1. 1 1 0\nta 1. 2. 1 1 0\nty 1. 3. 1 1 0\n"
                        "tT 2. 4. 10 1 0\nt1 3. 5. 1 1 0\nt2 5. 6. 1 1 0\n"
                        "t3 6. 4. 1 1 0\n",
                        "0 pw 1\n1 px 0\n2 pa 0\n3 py 0\n4 pT 0\n5 pz 0\n"
                        "6 pv 0\n",
                        "1 0 0 pT 0 0\n2 <= 5 EF 0 1\n"));
    Evaluation e(b.net, b.graph, b.net.formulas[0]);
    EXPECT_EQ(items(Sat(e, 2)), (std::vector<int>{0, 1, 3, 4, 5, 6}));
    const long long times[] = {5, 4, 10, 3, 0, 2, 1};
    for (int s = 0; s < 7; ++s)
        EXPECT_EQ(e.minT[s], times[s]) << s;
}

// 0 and 1 pass the token back and forth, 2 units a step; from 0 it may also
// go to the target 2. The longest way to 2 has no end.
TEST(Sat, CycleOfPositiveTimeIsUnbounded) {
    const std::string rows =
        "t1 0. 1. 2 1 0\ntT 0. 2. 2 1 0\nt2 1. 0. 2 1 0\n";
    const std::string placeRows = "0 pa 1\n1 pb 0\n2 pT 0\n";
    Built b = build(net(rows, placeRows, "1 0 0 pT 0 0\n2 >= 100 EF 0 1\n"));
    Evaluation e(b.net, b.graph, b.net.formulas[0]);
    EXPECT_EQ(items(Sat(e, 2)), (std::vector<int>{0, 1}));
    EXPECT_EQ(e.maxT[0], UNBOUNDED);
    EXPECT_EQ(e.maxT[1], UNBOUNDED);
    EXPECT_EQ(e.maxT[2], 0);
    EXPECT_EQ(sat(build(net(rows, placeRows, "1 0 0 pT 0 0\n2 <= 2 EF 0 1\n"))),
              (std::vector<int>{0, 2}));
    EXPECT_EQ(sat(build(net(rows, placeRows, "1 0 0 pT 0 0\n2 0 0 AF 0 1\n"))),
              std::vector<int>{2});
    // the same cycle taking no time: the way is long, not the time
    const std::string instant =
        "t1 0. 1. 0 1 0\ntT 0. 2. 0 1 0\nt2 1. 0. 0 1 0\n";
    EXPECT_EQ(sat(build(net(instant, placeRows,
                            "1 0 0 pT 0 0\n2 >= 1 EF 0 1\n"))),
              std::vector<int>{});
    EXPECT_EQ(sat(build(net(instant, placeRows,
                            "1 0 0 pT 0 0\n2 >= 0 EF 0 1\n"))),
              (std::vector<int>{0, 1, 2}));
}

// Node k is "and" of node k - 1 with itself: 2^98 paths through 99 rows.
TEST(Sat, SharedNodesAreEvaluatedOnce) {
    std::string rows = "1 0 0 p0 0 0\n";
    for (int k = 2; k < MAX_NODES; ++k)
        rows += std::to_string(k) + " 0 0 and " + std::to_string(k - 1) + " " +
                std::to_string(k - 1) + "\n";
    EXPECT_EQ(sat(build(pausedJob(rows))), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Every list an evaluation computes is its own, one per node, and goes with
// it (the sanitizer run checks that nothing outlives it).
TEST(Sat, EveryNodeKeepsItsList) {
    Built b = build(pausedJob("1 0 0 p0 0 0\n2 0 0 p3 0 0\n3 < 5 AU 1 2\n"
                              "4 0 0 AG 0 3\n5 0 0 Rarrow 4 1\n"
                              "6 > 1 EF 0 5\n"));
    Evaluation e(b.net, b.graph, b.net.formulas[0]);
    EXPECT_EQ(items(Sat(e, 6)), std::vector<int>{});
    const std::vector<int> kept[] = {
        {0, 1, 2, 3, 4}, {5}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 1, 2, 3, 4}, {}};
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(e.results[k].has_value());
        EXPECT_EQ(items(*e.results[k]), kept[k - 1]);
    }
}

} // namespace
