// The timed firing rule: who fires next, and the successor of each firing.
#include "net.h"

#include <gtest/gtest.h>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// pairs of a list and the list at the same positions
template <class Key>
Pairs zipped(const Key* keys, const int* values)
{
    Pairs out;
    for (int k = 0; k < LIST_LEN && keys[k] != -1; ++k)
        out.push_back({keys[k], values[k]});
    return out;
}

std::vector<int> firing()
{
    std::vector<int> out;
    for (int k = 0; k < LIST_LEN && fireList[k] != -1; ++k)
        out.push_back(fireList[k]);
    return out;
}

// pausedJob, state by state: t1 borrows place 1 twice, each time freezing
// t0's clock, which resumes where it stopped; t0 finally fires alone.
struct Step {
    Pairs marking, clocks, frozen;  // place:count, t:remaining, t:frozen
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

TEST(Fire, PausedJobStateByState)
{
    build(pausedJob());
    state s = states[0];
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("s" + std::to_string(i));
        const Step& step = kPausedSteps[i];
        EXPECT_EQ(marking(s), step.marking);
        EXPECT_EQ(zipped(s.enabled, s.remaining), step.clocks);
        EXPECT_EQ(zipped(s.suspended, s.frozen), step.frozen);
        nextFiring(s);
        EXPECT_EQ(firing(), step.fires);
        if (step.fires.empty())
            break;
        s = fire(s, fireList[0]);
        EXPECT_EQ(curDelay, step.elapsed);
    }
}

// fireList of the initial state of nets without places: every transition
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

TEST(Fire, NextFiring)
{
    for (const NextCase& c : kNextCases) {
        SCOPED_TRACE(c.name);
        build(net(c.rows, ""));
        nextFiring(states[0]);
        EXPECT_EQ(firing(), c.fires);
    }
}

TEST(Fire, TokenUpdate)
{
    // t0 takes from 0, 2 and 3 and gives to 1, 3 and 4
    build(net("t0 0,2,3. 1,3,4. 1 1 0\n",
              "0 p0 3\n1 p1 2\n2 p2 1\n3 p3 1\n4 p4 0\n"));
    state s = fire(states[0], 0);
    // pre only: 3 -> 2, 1 -> gone; post only: 2 -> 3; both: kept; new: last
    EXPECT_EQ(marking(s), (Pairs{{0, 2}, {1, 3}, {3, 1}, {4, 1}}));

    // counts outgrow the 16 bits of the file without wrapping
    build(net("t0 . 0. 1 1 0\n", "0 p0 32767\n"));
    EXPECT_EQ(marking(fire(states[0], 0)), (Pairs{{0, 32768}}));
}

TEST(Fire, FiredClockRestarts)
{
    build(net("t0 . . 3 1 0\nt1 . . 5 1 0\n", ""));
    state s = fire(states[0], 0);
    EXPECT_EQ(curDelay, 3);
    EXPECT_EQ(zipped(s.enabled, s.remaining), (Pairs{{0, 3}, {1, 2}}));
}

} // namespace
