// State lists: the set operations build new lists and leave their inputs.
#include "net.h"

#include <gtest/gtest.h>

#include <type_traits>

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
    {"B before A",     {5, 9},    {2, 4},    {},        {2, 4, 5, 9}, {5, 9}},
};

TEST(Lists, SetOperations) {
    for (const SetCase& c : kSetCases) {
        SCOPED_TRACE(c.name);
        StateList A = makeList(c.A);
        StateList B = makeList(c.B);
        EXPECT_EQ(items(intersect(A, B)), c.both);
        EXPECT_EQ(items(unite(A, B)), c.either);
        EXPECT_EQ(items(subtract(A, B)), c.aOnly);
        // the inputs stay as they were
        EXPECT_EQ(items(A), c.A);
        EXPECT_EQ(items(B), c.B);
    }
}

TEST(Lists, MembershipAndEquality) {
    StateList a = makeList({1, 2});
    StateList b = makeList({1, 2});
    StateList c = makeList({1, 2, 5});
    StateList zero = makeList({0});
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(c == a);
    EXPECT_TRUE(StateList() == StateList());
    EXPECT_FALSE(zero == StateList());
    EXPECT_TRUE(c.has(5));
    EXPECT_FALSE(c.has(3));
    EXPECT_FALSE(c.has(6));
    EXPECT_TRUE(zero.has(0));
    EXPECT_FALSE(StateList().has(0));
    StateList copy = c.copy();
    EXPECT_TRUE(copy == c);
    EXPECT_EQ(copy.size(), 3);
    copy.append(7);             // a copy is a list of its own
    EXPECT_EQ(items(c), (std::vector<int>{1, 2, 5}));
}

// Lists are moved or copied by name: a list has one owner.
static_assert(!std::is_copy_constructible<StateList>::value, "");
static_assert(std::is_nothrow_move_constructible<StateList>::value, "");

} // namespace
