// The timed firing rule: who fires next, and the successor of each firing.
#include "net.h"

#include <gtest/gtest.h>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

Pairs clocks(const ShortList<Clock>& list) {
    Pairs out;
    for (const Clock& c : list)
        out.push_back({c.transition, c.time});
    return out;
}

std::vector<int> listed(const ShortList<int>& list) {
    return std::vector<int>(list.begin(), list.end());
}

// pausedJob, state by state: t1 borrows place 1 twice, each time freezing
// t0's clock, which resumes where it stopped; t0 finally fires alone.
struct Step {
    Pairs marking, running, frozen;  // place:count, t:time, t:frozen time
    std::vector<int> fires;
    int elapsed;
};
const Step kPausedSteps[] = {
    {{{0, 1}, {1, 1}}, {{0, 5}, {1, 2}}, {},       {1}, 2},
    {{{0, 1}, {2, 1}}, {{2, 1}},         {{0, 3}}, {2}, 1},
    {{{0, 1}, {1, 1}}, {{0, 3}, {1, 2}}, {},       {1}, 2},  // resumed, started
    {{{0, 1}, {2, 1}}, {{2, 1}},         {{0, 1}}, {2}, 1},
    {{{0, 1}, {1, 1}}, {{0, 1}, {1, 2}}, {},       {0}, 1},
    {{{3, 1}},         {},               {},       {},  0},  // no successor
};

TEST(Fire, PausedJobStateByState) {
    Built b = build(pausedJob());
    State s = b.graph.states[0];
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("s" + std::to_string(i));
        const Step& step = kPausedSteps[i];
        EXPECT_EQ(marking(s), step.marking);
        EXPECT_EQ(clocks(s.running), step.running);
        EXPECT_EQ(clocks(s.frozen), step.frozen);
        ShortList<int> firing = nextFiring(b.net, s);
        EXPECT_EQ(listed(firing), step.fires);
        if (firing.empty())
            break;
        Firing f = fire(b.net, s, firing[0]);
        EXPECT_EQ(f.delay, step.elapsed);
        s = f.next;
    }
}

// nextFiring of the initial state of nets without places: every transition
// has an empty pre list and is enabled from the start
struct NextCase { const char* name; const char* rows; std::vector<int> fires; };
const NextCase kNextCases[] = {
    {"499 can fire",          "t0 . . 499 1 0\n",                  {0}},
    {"500 never",             "t0 . . 500 1 0\n",                  {}},
    {"least time first",      "t0 . . 3 9 0\nt1 . . 2 1 0\n",      {1}},
    {"same time and priority","t0 . . 2 1 0\nt1 . . 2 1 0\n",      {0, 1}},
    {"higher priority only",  "t0 . . 2 1 0\nt1 . . 2 1.5 0\n",    {1}},
    {"all negative: none",    "t0 . . 2 -1 0\nt1 . . 2 -0.5 0\n",  {}},
    {"0.0 beats negatives",   "t0 . . 2 -1 0\nt1 . . 2 0 0\n",     {1}},
};

TEST(Fire, NextFiring) {
    for (const NextCase& c : kNextCases) {
        SCOPED_TRACE(c.name);
        Built b = build(net(c.rows, ""));
        EXPECT_EQ(listed(nextFiring(b.net, b.graph.states[0])), c.fires);
    }
}

TEST(Fire, TokenUpdate) {
    // t0 takes from 0, 2 and 3 and gives to 1, 3 and 4
    Built b = build(net("t0 0,2,3. 1,3,4. 1 1 0\n",
                        "0 p0 3\n1 p1 2\n2 p2 1\n3 p3 1\n4 p4 0\n"));
    State s = fire(b.net, b.graph.states[0], 0).next;
    // pre only: 3 -> 2, 1 -> gone; post only: 2 -> 3; both: kept; new: last
    EXPECT_EQ(marking(s), (Pairs{{0, 2}, {1, 3}, {3, 1}, {4, 1}}));

    // counts outgrow the 16 bits of the file without wrapping
    b = build(net("t0 . 0. 1 1 0\n", "0 p0 32767\n"));
    EXPECT_EQ(marking(fire(b.net, b.graph.states[0], 0).next),
              (Pairs{{0, 32768}}));
}

TEST(Fire, FiredClockRestarts) {
    Built b = build(net("t0 . . 3 1 0\nt1 . . 5 1 0\n", ""));
    Firing f = fire(b.net, b.graph.states[0], 0);
    EXPECT_EQ(f.delay, 3);
    EXPECT_EQ(clocks(f.next.running), (Pairs{{0, 3}, {1, 2}}));
}

} // namespace
