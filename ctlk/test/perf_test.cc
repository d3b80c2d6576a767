// The image functions that split sets into their parts (image.cc) against a
// reference written from the firing rule over explicit markings, on small
// random nets: most transitions local, so that long runs are split, a few
// spanning the net, taken at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using Marking = unsigned;               // bit q: place q marked
using Markings = std::set<Marking>;

struct Arcs {
    Marking pre = 0, post = 0;
};

struct RandomNet {
    int places = 0;
    Marking initial = 0;
    std::vector<Arcs> arcs;
    std::string text;                   // as a token-net file
};

RandomNet randomNet(unsigned seed) {
    std::mt19937 rng(seed);
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    RandomNet net;
    net.places = 14 + below(6);
    int n = net.places;
    net.initial = 1u | 1u << below(n);
    int count = 16 + below(16);
    std::vector<std::pair<int, Arcs>> rows;     // local ones by place
    for (int i = 0; i < count; ++i) {
        Arcs a;
        int q = below(n - 1);
        if (below(6) == 0) {            // anywhere in the net
            q = below(n);
            for (int j = below(3); j >= 0; --j)
                a.pre |= 1u << below(n);
            for (int j = below(3); j >= 0; --j)
                a.post |= 1u << below(n);
        } else {                        // near one place
            a.pre = 1u << q;
            a.post = 1u << (q + 1);
            if (below(6) == 0 && q + 2 < n)
                a.post |= 1u << (q + 2);
            if (below(4) == 0 && q > 0)
                a.pre |= 1u << (q - 1);
        }
        rows.push_back({q, a});
    }
    // listed along the flow, as nets usually are: runs of local ones
    std::stable_sort(rows.begin(), rows.end(),
                     [](const std::pair<int, Arcs>& a,
                        const std::pair<int, Arcs>& b) {
                         return a.first < b.first;
                     });
    for (const auto& row : rows)
        net.arcs.push_back(row.second);
    auto list = [&](Marking s) {
        std::string out;
        for (int q = 0; q < n; ++q)
            if (s >> q & 1)
                out += (out.empty() ? "" : ",") + std::to_string(q);
        return out + ".";
    };
    std::ostringstream text;
    text << "random net postset\n";
    for (std::size_t i = 0; i < net.arcs.size(); ++i)
        text << "t" << i << " " << list(net.arcs[i].pre) << " "
             << list(net.arcs[i].post) << "\n";
    text << "@\nplaces tokens\n";
    for (int q = 0; q < n; ++q)
        text << q << " p" << q << " " << (net.initial >> q & 1) << "\n";
    text << "@\n";
    net.text = text.str();
    return net;
}

// The firing rule: pre marked; pre emptied, then post marked.
Markings successors(const RandomNet& net, const Markings& M) {
    Markings out;
    for (Marking m : M)
        for (const Arcs& a : net.arcs)
            if ((m & a.pre) == a.pre)
                out.insert((m & ~a.pre) | a.post);
    return out;
}

// The markings of reach with pre marked and post minus pre empty whose
// firing ends in M.
Markings predecessors(const RandomNet& net, const Markings& reached,
                      const Markings& M) {
    Markings out;
    for (Marking m : reached)
        for (const Arcs& a : net.arcs)
            if ((m & a.pre) == a.pre && (m & a.post & ~a.pre) == 0 &&
                M.count((m & ~a.pre) | a.post))
                out.insert(m);
    return out;
}

Markings reachable(const RandomNet& net) {
    Markings reached{net.initial}, fresh{net.initial};
    while (!fresh.empty()) {
        Markings next;
        for (Marking m : successors(net, fresh))
            if (reached.insert(m).second)
                next.insert(m);
        fresh = next;
    }
    return reached;
}

BDD setOf(const RandomNet& net, const Markings& M) {
    BDD s = false_0;
    for (Marking m : M) {
        std::set<std::string> names;
        for (int q = 0; q < net.places; ++q)
            if (m >> q & 1)
                names.insert("p" + std::to_string(q));
        s += marking(names);
    }
    return s;
}

Markings someOf(const Markings& M, std::mt19937& rng) {
    Markings out;
    for (Marking m : M)
        if (rng() % 3 == 0)
            out.insert(m);
    return out;
}

const int NETS = 100;

TEST(SplitImages, ReachabilityEqualsOneImageAtATime) {
    for (int seed = 0; seed < NETS; ++seed) {
        SCOPED_TRACE("net " + std::to_string(seed));
        RandomNet net = randomNet(seed);
        loadToken(net.text);
        // the pass loop with the plain image
        BDD frontier = initialMarking, R = initialMarking;
        int most = 0;
        for (;;) {
            for (int i = 0; i < t_num; ++i)
                frontier += img(frontier, i);
            BDD fresh = frontier - R;
            frontier = fresh;
            most = std::max(most, dd::nodeCount(R));
            R += fresh;
            if (fresh.IsZero())
                break;
        }
        Markings reached = reachable(net);
        EXPECT_TRUE(reach == R);
        EXPECT_TRUE(reach == setOf(net, reached));
        EXPECT_EQ(maxNodes, most);
    }
}

TEST(SplitImages, PredecessorsAndFixpointsEqualTheFiringRule) {
    std::mt19937 rng(7);
    for (int seed = 0; seed < NETS; ++seed) {
        SCOPED_TRACE("net " + std::to_string(seed));
        RandomNet net = randomNet(seed);
        loadToken(net.text);
        Markings reached = reachable(net);
        Markings M = someOf(reached, rng);
        EXPECT_TRUE(preImg(setOf(net, M)) ==
                    setOf(net, predecessors(net, reached, M)));
        EXPECT_TRUE(Img(setOf(net, M)) == setOf(net, successors(net, M)));

        // least Z with Z = R union (pre(Z) intersect L)
        Markings R = someOf(M, rng), L = someOf(reached, rng);
        Markings Z = R;
        for (;;) {
            std::size_t size = Z.size();
            for (Marking m : predecessors(net, reached, Z))
                if (L.count(m))
                    Z.insert(m);
            if (Z.size() == size)
                break;
        }
        EXPECT_TRUE(backReach(setOf(net, R), setOf(net, L)) ==
                    setOf(net, Z));
    }
}

}  // namespace
