// The static variable order: its example, its edge cases, and agreement
// with the order computed by weighing every place after every wave.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "order.h"

namespace {

using Ints = std::vector<int>;

struct Arc {
    Ints pre, post;
};

// Places are numbered 0 to n - 1, and marked must stay in that range because it indexes places
// directly.
Model net(int n, const Ints& marked, const std::vector<Arc>& arcs) {
    Model m;
    m.places.resize(n);
    for (int q = 0; q < n; ++q)
        m.places[q].name = "p" + std::to_string(q);
    for (int q : marked)
        m.places[q].marked = true;
    for (const Arc& a : arcs)
        m.transitions.push_back({"t", a.pre, a.post});
    return m;
}

// Each level is given to exactly one place.
bool isPermutation(Ints level) {
    // The argument is a copy, so sorting leaves the caller's levels alone; {0, 2, 2} fails at v =
    // 1, and an empty list passes.
    std::sort(level.begin(), level.end());
    for (int v = 0; v < int(level.size()); ++v)
        if (level[v] != v)
            return false;
    return true;
}

TEST(Order, Example) {
    // Marked place 2 comes first, then its outputs 1 and 4, then 0; marked place 5 follows, then
    // 3. Nothing leads to place 6, so it gets the last level but no entry in flow, which keeps -1
    // there.
    Order o = staticOrder(net(7, {2, 5}, {{{2}, {4, 1}}, {{1, 4}, {0}},
                                          {{0, 5}, {3}}, {{6}, {2}}}));
    EXPECT_EQ(o.level, (Ints{3, 1, 0, 5, 2, 4, 6}));
    EXPECT_EQ(o.flow, (Ints{2, 1, 4, 0, 5, 3, -1, -1}));
}

// level is indexed by place: {2, 0, 3, 1} orders the places 1, 3, 0, 2.
struct OrderCase {
    const char* name;
    int n;
    Ints marked;
    std::vector<Arc> arcs;
    Ints level;
};

const OrderCase kOrderCases[] = {
    {"nothing marked: place numbers", 3, {}, {{{0}, {1}}, {{}, {2}}},
     {0, 1, 2}},
    {"no transitions: marked first", 4, {1, 3}, {}, {2, 0, 3, 1}},
    {"empty pre feeds the first wave", 3, {2}, {{{}, {0}}}, {1, 2, 0}},
    {"a wave in ascending number", 4, {0}, {{{0}, {3, 1}}, {{0}, {2}}},
     {0, 1, 2, 3}},
    {"self-loop never weighs 2", 3, {0}, {{{1}, {1}}, {{0}, {2}}},
     {0, 2, 1}},
    {"marked place taken by a wave", 3, {0, 1}, {{{0}, {1}}, {{1}, {2}}},
     {0, 1, 2}},
    {"waves follow, then the next marked place", 5, {0, 3},
     {{{0}, {1}}, {{1}, {2}}, {{3}, {4}}}, {0, 1, 2, 3, 4}},
    {"flow needs two marked places", 4, {1, 2}, {{{1, 2}, {0}}, {{0}, {3}}},
     {2, 0, 1, 3}},
    {"place listed twice counts once", 3, {0}, {{{0, 0}, {2}}}, {0, 2, 1}},
    {"no places", 0, {}, {}, {}},
};

TEST(Order, Table) {
    for (const OrderCase& c : kOrderCases) {
        SCOPED_TRACE(c.name);
        Order o = staticOrder(net(c.n, c.marked, c.arcs));
        EXPECT_EQ(o.level, c.level);
        EXPECT_TRUE(isPermutation(o.level));
    }
}

// The order by weighing every untaken place with ww after each step.
Order weighedOrder(const Model& m) {
    const int n = m.placeCount();
    Order o;
    Ints& S = o.flow;
    Ints& ss = o.level;
    // One entry more than there are places, so flow ends in -1 even when every place is taken.
    S.assign(n + 1, -1);
    ss.assign(n, 0);
    int next = 0;
    if (n == 0)
        return o;
    // Any nonzero weight means untaken. Taking a place sets its weight to 0, and weigh skips
    // zeros, so no place is weighed again once taken.
    Ints weight(n, -1);
    auto weigh = [&] {
        for (int j = 0; j < n; ++j)
            if (weight[j] != 0)
                weight[j] = ww(m, S, j);
    };
    for (;;) {
        // The lowest-numbered marked place still untaken starts the next round; marked places
        // already taken by a wave are passed over.
        int q = 0;
        while (q < n && !(m.places[q].marked && weight[q] != 0))
            ++q;
        if (q == n)
            break;
        ss[q] = next;
        S[next++] = q;
        weight[q] = 0;
        weigh();
        while (Max(m, weight) != -1) {
            int r;
            // The whole wave is drained on the weights from before it. Weighing inside this loop
            // would let places just taken pull others into the same wave.
            while ((r = Max(m, weight)) != -1) {
                S[next] = r;
                ss[r] = next++;
                weight[r] = 0;
            }
            weigh();
        }
        if (next >= n)
            break;
    }
    // Places that no wave reached get the remaining levels in ascending number, and flow is left
    // without them.
    for (int j = 0; j < n; ++j)
        if (weight[j] != 0)
            ss[j] = next++;
    return o;
}

TEST(Order, AgreesWithWeighingEveryPlace) {
    // The fixed seed repeats the same nets on each run. Lists may name a place twice, pre may be
    // empty, and some nets may have no marked place.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        int n = 1 + rng() % 12;
        int count = rng() % 14;
        Ints marked;
        for (int q = 0; q < n; ++q)
            if (rng() % 4 == 0)
                marked.push_back(q);
        std::vector<Arc> arcs;
        for (int i = 0; i < count; ++i) {
            Arc a;
            for (int e = rng() % 3; e > 0; --e)
                a.pre.push_back(rng() % n);
            for (int e = 1 + rng() % 3; e > 0; --e)
                a.post.push_back(rng() % n);
            arcs.push_back(a);
        }
        Model m = net(n, marked, arcs);
        Order expected = weighedOrder(m);
        Order o = staticOrder(m);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(o.level, expected.level);
        ASSERT_EQ(o.flow, expected.flow);
    }
}

}  // namespace
