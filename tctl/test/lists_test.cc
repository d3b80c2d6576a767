// State lists: the set operations build new lists and leave their inputs.
#include "net.h"

#include <gtest/gtest.h>

namespace {

struct SetCase {
    const char* name;
    std::vector<int> A, B;
    std::vector<int> both, either, aOnly;  // intersect, unite, subtract
};

const SetCase kSetCases[] = {
    {"both empty",     {},        {},        {},        {},        {}},
    {"A empty",        {},        {1, 3},    {},        {1, 3},    {}},
    {"B empty",        {1, 3},    {},        {},        {1, 3},    {1, 3}},
    {"interleaved",    {1, 3},    {2, 3},    {3},       {1, 2, 3}, {1}},
    {"same states",    {0, 4, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}, {}},
    {"state 0 counts", {0},       {5},       {},        {0, 5},    {0}},
    {"B past A",       {2, 4},    {5, 9},    {},        {2, 4, 5, 9}, {2, 4}},
};

TEST(Lists, SetOperations)
{
    long before = listNodesInUse;
    for (const SetCase& c : kSetCases) {
        SCOPED_TRACE(c.name);
        stateNode* A = makeList(c.A);
        stateNode* B = makeList(c.B);
        stateNode* both = intersect(A, B);
        stateNode* either = unite(A, B);
        stateNode* aOnly = subtract(A, B);
        EXPECT_EQ(items(both), c.both);
        EXPECT_EQ(items(either), c.either);
        EXPECT_EQ(items(aOnly), c.aOnly);
        // results are lists of their own: releasing them leaves A and B whole
        EXPECT_TRUE(either == nullptr || (either != A && either != B));
        release(both);
        release(either);
        release(aOnly);
        EXPECT_EQ(items(A), c.A);
        EXPECT_EQ(items(B), c.B);
        release(A);
        release(B);
    }
    EXPECT_EQ(listNodesInUse, before);
}

TEST(Lists, MembershipAndEquality)
{
    stateNode* a = makeList({1, 2});
    stateNode* b = makeList({1, 2});
    stateNode* c = makeList({1, 2, 5});
    stateNode* zero = makeList({0});
    EXPECT_TRUE(sameList(a, b));
    EXPECT_FALSE(sameList(a, c));
    EXPECT_FALSE(sameList(c, a));
    EXPECT_TRUE(sameList(nullptr, nullptr));
    EXPECT_FALSE(sameList(zero, nullptr));
    EXPECT_TRUE(isMember(c, 5));
    EXPECT_FALSE(isMember(c, 3));
    EXPECT_FALSE(isMember(c, 6));
    EXPECT_TRUE(isMember(zero, 0));
    EXPECT_FALSE(isMember(nullptr, 0));
    stateNode* copy = copyList(c);
    EXPECT_NE(copy, c);
    EXPECT_TRUE(sameList(copy, c));
    EXPECT_EQ(listLength(copy), 3);
    for (stateNode* l : {a, b, c, zero, copy})
        release(l);
}

} // namespace
