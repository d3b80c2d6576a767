// The static variable order: its example, its edge cases, and agreement
// with the order computed by weighing every place after every wave.

#include <gtest/gtest.h>

#include <random>

#include "engine.h"

namespace {

using Ints = std::vector<int>;

struct Arc {
    Ints pre, post;
};

// Fills the engine's global tables directly, without a reader, so both counts have to be set here
// too. Clearing first keeps places and transitions of the previous net out.
void setNet(int n, const Ints& marked, const std::vector<Arc>& arcs) {
    clearModel();
    p.resize(n);
    for (int q = 0; q < n; ++q)
        p[q].name = "p" + std::to_string(q);
    for (int q : marked)
        p[q].marked = true;
    for (const Arc& a : arcs)
        t.push_back({"t", a.pre, a.post, 0});
    xyp_num = n;
    t_num = int(arcs.size());
}

// Marked place 2 comes first; its outputs 1 and 4 form a wave, and 0 follows from them. Then
// marked place 5 is taken and, with 0, brings in 3. Place 6 is never reached: it gets the last
// position in SS but no entry in S, whose tail stays -1.
TEST(Order, Example) {
    setNet(7, {2, 5},
           {{{2}, {4, 1}}, {{1, 4}, {0}}, {{0, 5}, {3}}, {{6}, {2}}});
    staticOrder();
    EXPECT_EQ(SS, (Ints{3, 1, 0, 5, 2, 4, 6}));
    EXPECT_EQ(S, (Ints{2, 1, 4, 0, 5, 3, -1, -1}));
    EXPECT_EQ(k, 7);
}

// SS is indexed by place and holds positions: {2, 0, 3, 1} puts place 1 first, then 3, 0 and 2.
struct OrderCase {
    const char* name;
    int n;
    Ints marked;
    std::vector<Arc> arcs;
    Ints SS;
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
        setNet(c.n, c.marked, c.arcs);
        staticOrder();
        EXPECT_EQ(SS, c.SS);
        EXPECT_EQ(k, c.n);
    }
}

// The order by weighing every untaken place with ww after each step.
Ints weighedOrder() {
    const int n = xyp_num;
    S.assign(n + 1, -1);
    Ints ss(n, 0);
    int next = 0;
    if (n == 0)
        return ss;
    Ints weight(n, -1);
    // Weight 0 marks a place already numbered; weighing skips it, so no place is taken twice.
    auto weigh = [&] {
        for (int j = 0; j < n; ++j)
            if (weight[j] != 0)
                weight[j] = ww(j);
    };
    for (;;) {
        int q = 0;
        while (q < n && !(p[q].marked && weight[q] != 0))
            ++q;
        if (q == n)
            break;
        ss[q] = next;
        S[next++] = q;
        weight[q] = 0;
        weigh();
        while (Max(weight) != -1) {
            int m;
            // The whole wave is numbered on weights computed before it. Weighing again only
            // afterwards leaves places that depend on this wave to the next one.
            while ((m = Max(weight)) != -1) {
                S[next] = m;
                ss[m] = next++;
                weight[m] = 0;
            }
            weigh();
        }
        if (next >= n)
            break;
    }
    // Unmarked places that no wave reached are numbered last, in ascending order, and entered in
    // ss only.
    for (int j = 0; j < n; ++j)
        if (weight[j] != 0)
            ss[j] = next++;
    return ss;
}

TEST(Order, AgreesWithWeighingEveryPlace) {
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        int n = 1 + rng() % 12;
        int arcs = rng() % 14;
        Ints marked;
        for (int q = 0; q < n; ++q)
            if (rng() % 4 == 0)
                marked.push_back(q);
        std::vector<Arc> net;
        for (int i = 0; i < arcs; ++i) {
            // Pre lists get 0 to 2 entries and post lists 1 to 3, drawn independently, so empty
            // pre lists, self-loops and repeated places can occur.
            Arc a;
            for (int e = rng() % 3; e > 0; --e)
                a.pre.push_back(rng() % n);
            for (int e = 1 + rng() % 3; e > 0; --e)
                a.post.push_back(rng() % n);
            net.push_back(a);
        }
        setNet(n, marked, net);
        Ints expected = weighedOrder();
        // Both computations write the global S, so the first result is copied before staticOrder
        // runs.
        Ints expectedS = S;
        staticOrder();
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(SS, expected);
        ASSERT_EQ(S, expectedS);
    }
}

}  // namespace
