// The CTL operators of the evaluator, each on a net small enough to derive
// its sets by hand.

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using Markings = std::set<std::string>;

// p0 marked; a: p0 -> p1, b: p0 -> p2, c: p1 -> p0, d: p2 -> p3.
// Reachable: p0, p1, p2, p3; p3 is a deadlock; p0 -> p1 -> p0 -> ... is a
// cycle that never reaches p3.
const char* const kBranch =
    "postset a 0. 1. b 0. 2. c 1. 0. d 2. 3. @ "
    "tokens 0 p0 1 1 p1 0 2 p2 0 3 p3 0 @ F latter_formula\n";

Markings sat(const char* text, const std::string& rows) {
    Net net(text + rows + "@");
    return net.markingsOf(net.sat(0));
}

struct SatCase {
    const char* name;
    const char* rows;
    Markings result;
};

const SatCase kBranchCases[] = {
    {"true", "1 true 0 0", {"p0", "p1", "p2", "p3"}},
    {"place", "1 p1 0 0", {"p1"}},
    {"unknown place", "1 p9 0 0", {}},
    {"not", "1 p0 0 0 2 not 0 1", {"p1", "p2", "p3"}},
    {"and", "1 p0 0 0 2 true 0 0 3 and 1 2", {"p0"}},
    {"or", "1 p0 0 0 2 p3 0 0 3 or 1 2", {"p0", "p3"}},
    {"Rarrow", "1 p0 0 0 2 p1 0 0 3 Rarrow 1 2", {"p1", "p2", "p3"}},
    {"EX", "1 p1 0 0 2 EX 0 1", {"p0"}},
    {"EX of a deadlock's successor", "1 p3 0 0 2 EX 0 1", {"p2"}},
    {"AX needs every successor", "1 p1 0 0 2 AX 0 1", {}},
    {"AX", "1 p3 0 0 2 AX 0 1", {"p2"}},
    {"AX true leaves out the deadlock", "1 true 0 0 2 AX 0 1",
     {"p0", "p1", "p2"}},
    {"DeadL ignores its children", "1 p0 0 0 2 DeadL 1 1", {"p3"}},
    {"EF", "1 p3 0 0 2 EF 0 1", {"p0", "p1", "p2", "p3"}},
    {"AF: the cycle escapes", "1 p3 0 0 2 AF 0 1", {"p2", "p3"}},
    {"AF of nothing", "1 p9 0 0 2 AF 0 1", {}},
    {"EU", "1 p2 0 0 2 not 0 1 3 p3 0 0 4 EU 2 3", {"p3"}},
    {"EU reaching through", "1 true 0 0 2 p2 0 0 3 EU 1 2",
     {"p0", "p1", "p2"}},
    {"AU", "1 true 0 0 2 p2 0 0 3 AU 1 2", {"p2"}},
    {"EG infinite", "1 p3 0 0 2 not 0 1 3 EG 0 2", {"p0", "p1"}},
    {"EG up to a deadlock", "1 p3 0 0 2 EG 0 1", {"p3"}},
    {"EG of nothing", "1 p9 0 0 2 EG 0 1", {}},
    {"AG", "1 p2 0 0 2 not 0 1 3 AG 0 2", {"p3"}},
    {"AG true", "1 true 0 0 2 AG 0 1", {"p0", "p1", "p2", "p3"}},
    {"AG fails before a bad marking", "1 p3 0 0 2 not 0 1 3 AG 0 2", {}},
    {"unknown texts are always-globally", "1 p2 0 0 2 not 0 1 3 EXa 0 2",
     {"p3"}},
    {"lower case ag too", "1 p2 0 0 2 not 0 1 3 ag 1 2", {"p3"}},
    {"'p' node with two children", "1 p2 0 0 2 not 0 1 3 px 1 2", {"p3"}},
    {"conjunction chain", "1 p9 0 0 2 p0 0 1", {"p0"}},
    {"conjunction chain, no name known", "1 p9 0 0 2 p8 0 1", {}},
    {"conjunction chain of two places", "1 p1 0 0 2 p0 0 1", {}},
    {"disjunction chain", "1 p2 0 0 2 p1 1 0", {"p1", "p2"}},
    {"chain texts need no 'p'", "1 xx 0 0 2 true 0 0 3 p1 2 0",
     {"p1"}},
    {"AND chain", "1 p3 0 0 2 EF 0 1 3 p1 0 0 4 EF 0 3 5 AND 2 0 "
                  "6 AND 4 5",
     {"p0", "p1"}},
    {"AND chain ending empty", "1 p3 0 0 2 p1 0 0 3 AND 2 0 4 AND 1 3", {}},
    // the right operand alone gives the set
    {"and nothing", "1 p0 0 0 2 p9 0 0 3 and 1 2", {}},
    {"or everything", "1 p0 0 0 2 true 0 0 3 or 1 2",
     {"p0", "p1", "p2", "p3"}},
    {"Rarrow to everything", "1 p0 0 0 2 true 0 0 3 Rarrow 1 2",
     {"p0", "p1", "p2", "p3"}},
    {"EU of nothing", "1 true 0 0 2 p9 0 0 3 EU 1 2", {}},
    {"AU of nothing", "1 true 0 0 2 p9 0 0 3 AU 1 2", {}},
    {"EU of everything", "1 p9 0 0 2 true 0 0 3 EU 1 2",
     {"p0", "p1", "p2", "p3"}},
    {"AU of everything", "1 p9 0 0 2 true 0 0 3 AU 1 2",
     {"p0", "p1", "p2", "p3"}},
};

TEST(Sat, Operators) {
    for (const SatCase& c : kBranchCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sat(kBranch, c.rows), c.result);
    }
}

// Two places of one name: a single name takes the lower number, a chain
// takes both.
TEST(Sat, SharedPlaceNames) {
    // the token moves from place 2 to place 1, both named pd
    Net net("postset t 2. 1. @ tokens 0 px 0 1 pd 0 2 pd 1 @ "
            "F latter_formula 1 pd 0 0 # G latter_formula 1 p9 0 0 "
            "2 pd 0 1 # H latter_formula 1 p9 0 0 2 pd 1 0 @");
    EXPECT_EQ(net.sat(0), net.reach() * net.enc().placeVar(1));
    EXPECT_TRUE(net.sat(1).IsZero());                   // both marked
    EXPECT_EQ(net.sat(2), net.reach());                 // either
}

// A marking with a path that loops within R and one that ends in a
// deadlock within R: every path stays within R.
TEST(Sat, AlwaysGloballyWithLoopAndDeadlock) {
    // pi -> p2 (a deadlock outside R) or pi -> p0; p0 loops, or goes to
    // the deadlock p1
    const char* text = "postset v 3. 2. w 3. 0. s 0. 0. u 0. 1. @ "
                       "tokens 0 p0 0 1 p1 0 2 p2 0 3 pi 1 @ "
                       "F latter_formula\n";
    EXPECT_EQ(sat(text, "1 p2 0 0 2 not 0 1 3 AG 0 2"),
              (Markings{"p0", "p1"}));
    // some path stays within R: the loop, or the way to the deadlock
    EXPECT_EQ(sat(text, "1 p2 0 0 2 not 0 1 3 EG 0 2"),
              (Markings{"pi", "p0", "p1"}));
}

// Sixty nodes each the conjunction of the one before with itself: about
// 2^60 paths, each node evaluated once.
TEST(Sat, SharedNodesAreEvaluatedOnce) {
    std::string rows = "1 p1 0 0 2 EF 0 1 ";
    for (int i = 3; i <= 62; ++i)
        rows += std::to_string(i) + " and " + std::to_string(i - 1) + " " +
                std::to_string(i - 1) + " ";
    EXPECT_EQ(sat(kBranch, rows), (Markings{"p0", "p1"}));
}

// Every result lies within reach, whatever the operator.
TEST(Sat, ResultsLieWithinReach) {
    // a net whose reachable markings are few of the 2^3 possible
    const char* text = "postset a 0. 1. b 1. 2. @ "
                       "tokens 0 p0 1 1 p1 0 2 p2 0 @ F latter_formula\n";
    for (const char* op : {"not", "AX", "AF", "AG", "EG", "EX", "EF"}) {
        SCOPED_TRACE(op);
        Net net(std::string(text) + "1 p9 0 0 2 " + op + " 0 1 @");
        EXPECT_TRUE(net.reach() >= net.sat(0));
    }
}

}  // namespace
