// The timed state graph: states, edges with their times, and hash chains.
#include "net.h"

#include <gtest/gtest.h>

namespace {

TEST(Graph, PausedJob)
{
    build(pausedJob());
    EXPECT_EQ(lastState, 5);
    EXPECT_EQ(items(allStates), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    const int time[] = {2, 1, 2, 1, 1};
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(succOf(s), std::vector<int>{s + 1});
        EXPECT_EQ(delaysOf(s), std::vector<int>{time[s]});
    }
    EXPECT_EQ(succOf(5), std::vector<int>{});
    // keys: places 0+1, 0+2 and 3; states 2 and 4 differ from 0 in clocks only
    EXPECT_EQ(items(hashTable[1]), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(items(hashTable[2]), (std::vector<int>{1, 3}));
    EXPECT_EQ(items(hashTable[3]), std::vector<int>{5});
    EXPECT_EQ(hashTable[0], nullptr);
}

TEST(Graph, SameStateIsExact)
{
    build(pausedJob());
    state plain = states[0];          // p0, p1; t0 5, t1 2
    state reordered = plain;          // the same marking listed the other way
    std::swap(reordered.markedPlaces[0], reordered.markedPlaces[1]);
    EXPECT_TRUE(sameState(plain, reordered));

    state paused = plain;             // the same, with a clock of t2 frozen
    paused.suspended[0] = 2;
    paused.frozen[0] = 3;
    EXPECT_FALSE(sameState(plain, paused));
    EXPECT_FALSE(sameState(paused, plain));
    state other = paused;
    other.frozen[0] = 4;
    EXPECT_FALSE(sameState(paused, other));

    state later = plain;
    later.remaining[0] = 4;
    EXPECT_FALSE(sameState(plain, later));
    state more = plain;
    more.markedTokens[1] = 2;
    EXPECT_FALSE(sameState(plain, more));
}

TEST(Graph, TwinEdgesAndSelfLoops)
{
    // t0 and t1 both move the token of p0 to p1: two edges to one state
    build(net("t0 0. 1. 2 1 0\nt1 0. 1. 2 1 0\n", "0 p0 1\n1 p1 0\n"));
    EXPECT_EQ(lastState, 1);
    EXPECT_EQ(succOf(0), (std::vector<int>{1, 1}));
    EXPECT_EQ(delaysOf(0), (std::vector<int>{2, 2}));
    EXPECT_EQ(succOf(1), std::vector<int>{});
    // needing nothing, t0 fires again and again from the empty marking
    build(net("t0 . . 2 1 0\n", ""));
    EXPECT_EQ(lastState, 0);
    EXPECT_EQ(succOf(0), std::vector<int>{0});
    EXPECT_EQ(items(hashTable[0]), std::vector<int>{0});
}

TEST(Graph, KeysWrap)
{
    std::string rows;
    for (int p = 0; p < 30; ++p)
        rows += std::to_string(p) + " p" + std::to_string(p) + " 1\n";
    build(net("", rows));
    EXPECT_EQ(items(hashTable[34]), std::vector<int>{0});   // 435 mod 401
}

} // namespace
