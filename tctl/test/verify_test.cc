// The searches for x, through a validity the test controls: the values
// tried, in order, and the value reported; and the search on a whole net.
#include "net.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct SearchCase {
    const char* name;
    bool least;                      // "<" or "<=", else ">" or ">="
    std::function<bool(int)> valid;
    std::vector<int> tried;
    int reported;
};

const SearchCase kSearches[] = {
    {"valid from 37", true, [](int x) { return x >= 37; },
     {500, 250, 125, 62, 31, 47, 39, 35, 37, 36}, 37},
    {"valid up to 37", false, [](int x) { return x <= 37; },
     {500, 250, 125, 62, 31, 47, 39, 35, 37, 38}, 37},
    {"valid from 500", true, [](int x) { return x >= 500; },
     {500, 250, 375, 438, 469, 485, 493, 497, 499, 500}, 500},
    {"not valid at 500", true, [](int) { return false; }, {500}, X_NONE},
    {"valid at 500", false, [](int) { return true; }, {500}, X_ANY},
    {"valid from 1 up", true, [](int x) { return x >= 1; },
     {500, 250, 125, 62, 31, 15, 7, 3, 1}, 1},
    {"valid at 0 only", false, [](int x) { return x == 0; },
     {500, 250, 125, 62, 31, 15, 7, 3, 1, 0}, 0},
    {"valid nowhere, 0 included", false, [](int) { return false; },
     {500, 250, 125, 62, 31, 15, 7, 3, 1, 0}, X_NONE},
};

TEST(Verify, SearchForX) {
    for (const SearchCase& c : kSearches) {
        SCOPED_TRACE(c.name);
        std::vector<int> tried;
        auto valid = [&](int x) {
            tried.push_back(x);
            return c.valid(x);
        };
        int reported = c.least ? leastX(valid) : greatestX(valid);
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(reported, c.reported);
    }
}

// The search tries its values on a copy: the formula read keeps x.
TEST(Verify, SearchLeavesTheFormulaAsRead) {
    Built b = build(pausedJob("1 0 0 p3 0 0\n2 <= -1 EF 0 1\n"));
    std::FILE* report = std::tmpfile();
    ASSERT_NE(report, nullptr);
    long long end = verifyFormulas(b.net, b.graph, report);
    std::rewind(report);
    char line[100] = {};
    EXPECT_NE(std::fgets(line, sizeof line, report), nullptr);
    std::fclose(report);
    EXPECT_STREQ(line, "The first TCTLx is valid in the KELMO for x>=7!\n");
    EXPECT_NE(end, -1);
    EXPECT_EQ(b.net.formulas[0].nodes[2].bound, -1);
}

} // namespace
