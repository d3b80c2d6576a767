// The adapter's figures: marking counts as %g prints them, node counts of
// the complemented-edge convention.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "dd.h"

namespace {

using dd::BDD;

struct Fresh : ::testing::Test {
    dd::Session session;
};

// the conjunction of the first n variables, true for each listed in value
BDD cube(int n, unsigned value) {
    BDD c = dd::bddOne();
    for (int v = n - 1; v >= 0; --v)
        c = (v < 32 && (value >> v & 1) ? dd::bddVar(v) : !dd::bddVar(v)) * c;
    return c;
}

TEST_F(Fresh, CountsPrintAsPercentG) {
    dd::addVars(2000);
    struct Case {
        const char* name;
        BDD set;
        int nvars;
        const char* text;
    };
    const Case cases[] = {
        {"no place, true", dd::bddOne(), 0, "1"},
        {"empty set", dd::bddZero(), 5, "0"},
        {"one of 5 markings", cube(5, 9), 5, "1"},
        {"x0 over 3", dd::bddVar(0), 3, "4"},
        {"x2 over 3", dd::bddVar(2), 3, "4"},
        {"2^20", dd::bddOne(), 20, "1.04858e+06"},
        {"2^1023 still a double", dd::bddOne(), 1023, "8.98847e+307"},
        {"2^1024 beyond", dd::bddOne(), 1024, "1.79769e+308"},
        {"2^2000", dd::bddOne(), 2000, "1.14813e+602"},
        {"3 * 2^1998", dd::bddVar(0) + dd::bddVar(1), 2000, "8.61098e+601"},
        {"one marking of 2000", cube(2000, 0), 2000, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dd::countText(c.set, c.nvars), c.text);
    }
}

TEST_F(Fresh, HugeCountsRoundToSixDigits) {
    dd::addVars(4000);
    // x0 or x1 or ... or x9 over 4000 variables: (1 - 2^-10) * 2^4000
    BDD any = dd::bddZero();
    for (int v = 0; v < 10; ++v)
        any += dd::bddVar(v);
    // 2^4000 = 1.318204...e+1204 (a trailing zero dropped); times
    // 1023/1024 = 1.316916...e+1204 (rounded up)
    EXPECT_EQ(dd::countText(any, 4000), "1.31692e+1204");
    EXPECT_EQ(dd::countText(dd::bddOne(), 4000), "1.3182e+1204");
    // 2^40000 has a five-digit exponent
    dd::addVars(36000);
    EXPECT_EQ(dd::countText(dd::bddOne(), 40000), "1.58426e+12041");
}

// { v : v < K } over n variables, x0 the most significant bit: exactly K
// markings, for any K written in binary.
BDD below(const std::string& bits) {
    BDD f = dd::bddZero();
    for (int i = int(bits.size()) - 1; i >= 0; --i) {
        BDD xi = dd::bddVar(i);
        f = bits[i] == '1' ? !xi + f : !xi * f;
    }
    return f;
}

std::string binary(unsigned long long k, int n) {
    std::string bits(n, '0');
    for (int i = n - 1; i >= 0 && k; --i, k >>= 1)
        bits[i] = char('0' + (k & 1));
    return bits;
}

// The quick count decides the text, or leaves it to the exact one at a
// rounding boundary: ties and carries print as the exact count does.
TEST_F(Fresh, QuickCountsPrintAsExactOnes) {
    dd::addVars(3000);
    struct Case {
        unsigned long long k;
        const char* text;
    };
    const Case cases[] = {
        {1234565, "1.23456e+06"},   // a tie: to even
        {1234575, "1.23458e+06"},
        {1234566, "1.23457e+06"},
        {9999995, "1e+07"},         // the carry reaches the exponent
        {999999, "999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(dd::countText(below(binary(c.k, 40)), 40), c.text);
    }
    std::mt19937_64 rng(5);
    for (int round = 0; round < 200; ++round) {
        int n = 1 + int(rng() % 3000);
        std::string bits(n, '0');
        for (char& b : bits)
            b = char('0' + rng() % 2);
        if (round % 3 == 0)             // a run of nines or zeros in decimal
            for (int i = n / 2; i < n; ++i)
                bits[i] = bits[n / 2];
        SCOPED_TRACE(n);
        BDD f = below(bits);
        EXPECT_EQ(dd::countText(f, n), dd::exactCountText(f, n));
    }
}

TEST_F(Fresh, NodeCountsWithComplementedEdges) {
    dd::addVars(5);
    BDD x0 = dd::bddVar(0), x1 = dd::bddVar(1);
    EXPECT_EQ(dd::nodeCount(dd::bddOne()), 1);
    EXPECT_EQ(dd::nodeCount(dd::bddZero()), 1);
    EXPECT_EQ(dd::nodeCount(x0), 2);
    EXPECT_EQ(dd::nodeCount(!x0), 2);
    EXPECT_EQ(dd::nodeCount(cube(5, 0b10110)), 6);   // five literals
    // x1 and not x1 share one node under x0
    BDD parity = (x0 * !x1) + (!x0 * x1);
    EXPECT_EQ(dd::nodeCount(parity), 3);
    EXPECT_EQ(dd::nodeCount(x0 + x1), 3);
    // the parity of five: a pair {g, not g} at each level below the top
    BDD odd = dd::bddZero();
    for (int v = 0; v < 5; ++v)
        odd = (odd * !dd::bddVar(v)) + (!odd * dd::bddVar(v));
    EXPECT_EQ(dd::packageNodes(odd), 9);
    EXPECT_EQ(dd::nodeCount(odd), 6);
    EXPECT_EQ(dd::nodeCount(odd * x0), 6);     // x0 over the parity of four
}

// A running maximum: the count where it is larger than the known one, else
// no more than that.
TEST_F(Fresh, NodeCountOverAKnownOne) {
    dd::addVars(5);
    BDD odd = dd::bddZero();
    for (int v = 0; v < 5; ++v)
        odd = (odd * !dd::bddVar(v)) + (!odd * dd::bddVar(v));
    for (BDD f : {dd::bddOne(), dd::bddVar(2), cube(5, 0b10110), odd}) {
        int count = dd::nodeCount(f);
        for (int known : {0, 1, count - 1, count, count + 1, 20}) {
            SCOPED_TRACE(known);
            int over = dd::nodeCountOver(f, known);
            if (count > known)
                EXPECT_EQ(over, count);
            else
                EXPECT_LE(over, known);
        }
    }
    EXPECT_EQ(dd::nodeCountOver(odd, 5), 6);    // 9 nodes, counted exactly
}

// Nodes as the package keeps them (no complemented edges, no constants):
// the walks stop once they decide, and leave no mark behind for the next.
TEST_F(Fresh, FewerNodesAtARatio) {
    dd::addVars(5);
    BDD x0 = dd::bddVar(0), x1 = dd::bddVar(1);
    struct Case {
        BDD f;
        int nodes;
    } cases[] = {
        {dd::bddOne(), 0},
        {dd::bddZero(), 0},
        {x0, 1},
        {x0 + x1, 2},
        {(x0 * !x1) + (!x0 * x1), 3},   // x1 and not x1 apart
        {cube(5, 0b10110), 5},
        {cube(5, 0b00000), 5},
        {cube(5, 0b10110) + cube(5, 0b00000), 8},   // x0 shared
    };
    for (const Case& small : cases)
        for (const Case& large : cases)
            for (int ratio : {1, 2, 4}) {
                SCOPED_TRACE(std::to_string(small.nodes) + " " +
                             std::to_string(large.nodes) + " " +
                             std::to_string(ratio));
                EXPECT_EQ(dd::fewerNodes(small.f, large.f, ratio),
                          ratio * small.nodes < large.nodes);
            }
}

TEST_F(Fresh, SetOperations) {
    dd::addVars(3);
    BDD a = dd::bddVar(0), b = dd::bddVar(1), c = dd::bddVar(2);
    EXPECT_TRUE((a * !a).IsZero());
    EXPECT_TRUE((a - a).IsZero());
    EXPECT_EQ(a - b, a * !b);
    EXPECT_TRUE(a >= a * b);
    EXPECT_FALSE(a * b >= a);
    EXPECT_EQ((a * b).ExistAbstract(b), a);
    EXPECT_EQ((a * b * c).ExistAbstract(a * c), b);
    EXPECT_EQ(a.AndAbstract(b * c, b), a * c);
    BDD s = a;
    s *= b;
    s += c;
    EXPECT_EQ(s, (a * b) + c);
}

// The caches of a large table widen and come back around work whose sets
// stay the same: within and after, nested, and when the session that
// widened them has ended.
TEST_F(Fresh, WiderCachesKeepTheSets) {
    const int n = 17;           // x[i] = x[i + n] for all i: 3 * 2^17 nodes
    dd::addVars(2 * n);
    BDD same = dd::bddOne();
    for (int i = 0; i < n; ++i) {
        BDD a = dd::bddVar(i), b = dd::bddVar(i + n);
        same *= (a * b) + (!a * !b);
    }
    ASSERT_GE(dd::tableNodes(), 1L << 19);
    BDD x0 = dd::bddVar(0), last = dd::bddVar(2 * n - 1);
    BDD before = (same * x0) + (same - last);
    {
        dd::WiderCaches outer;
        outer.widen();
        outer.widen();
        EXPECT_EQ((same * x0) + (same - last), before);
        {
            dd::WiderCaches inner;
            inner.widen();
            EXPECT_EQ((same - last) + (same * x0), before);
        }
        EXPECT_EQ(dd::countText(before, 2 * n), "98304");
    }
    EXPECT_EQ((same * x0) + (same - last), before);
    auto stale = std::make_unique<dd::WiderCaches>();
    stale->widen();
    dd::Session next;                   // ends the one that widened
    dd::addVars(2);
    stale.reset();
    EXPECT_EQ(dd::countText(dd::bddVar(0) + dd::bddVar(1), 2), "3");
}

// Handles left over from an earlier session release nothing of the new one,
// and equal none of its sets, though their node numbers come again.
TEST(Sessions, OldHandlesAreHarmless) {
    auto session = std::make_unique<dd::Session>();
    dd::addVars(2);
    BDD old = dd::bddVar(0) * dd::bddVar(1);
    session = std::make_unique<dd::Session>();
    dd::addVars(2);
    BDD fresh = dd::bddVar(0) * dd::bddVar(1);
    ASSERT_EQ(old.node(), fresh.node());    // the same number again
    EXPECT_NE(old, fresh);
    BDD copy = old;
    old = BDD();
    copy = BDD();
    EXPECT_EQ(dd::countText(fresh, 2), "1");
    EXPECT_EQ(dd::nodeCount(fresh), 3);
}

// Runs without places declare no variable; sessions after them must hold.
TEST(Sessions, WithAndWithoutVariables) {
    for (int vars : {3, 0, 0, 2, 0}) {
        dd::Session session;
        dd::addVars(vars);
        EXPECT_EQ(dd::varCount(), vars);
        EXPECT_EQ(dd::countText(dd::bddOne(), vars),
                  std::to_string(1 << vars));
    }
}

// A handle that outlives its session releases nothing when it goes.
TEST(Sessions, HandlesOutliveTheirSession) {
    BDD kept;
    {
        dd::Session session;
        dd::addVars(1);
        kept = dd::bddVar(0);
    }
    BDD copy = kept;
    kept = BDD();
    dd::Session next;
    dd::addVars(1);
    EXPECT_EQ(dd::countText(dd::bddVar(0), 1), "1");
}

}  // namespace
