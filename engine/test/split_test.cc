// The image functions that split sets into their parts against a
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
#include "image.h"

namespace {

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
        Net net(randomNet(seed).text);
        const Encoding& e = net.enc();
        // the pass loop with the plain image
        BDD frontier = e.initialMarking, R = e.initialMarking;
        int most = 0;
        for (;;) {
            for (int i = 0; i < net.model().transitionCount(); ++i)
                frontier += img(e, frontier, i);
            BDD fresh = frontier - R;
            frontier = fresh;
            most = std::max(most, dd::nodeCount(R));
            R += fresh;
            if (fresh.IsZero())
                break;
        }
        Markings reached = ExplicitNet::of(net.model()).reachable();
        EXPECT_TRUE(net.reach() == R);
        EXPECT_TRUE(net.reach() == net.setOf(reached));
        EXPECT_EQ(net.run().reachable().maxNodes, most);
    }
}

TEST(SplitImages, PredecessorsAndFixpointsEqualTheFiringRule) {
    std::mt19937 rng(7);
    for (int seed = 0; seed < NETS; ++seed) {
        SCOPED_TRACE("net " + std::to_string(seed));
        Net net(randomNet(seed).text);
        const Encoding& e = net.enc();
        ExplicitNet rule = ExplicitNet::of(net.model());
        Markings reached = rule.reachable();
        Markings M = someOf(reached, rng);
        EXPECT_TRUE(preImg(e, net.reach(), net.setOf(M)) ==
                    net.setOf(rule.predecessors(reached, M)));
        EXPECT_TRUE(Img(e, net.setOf(M)) == net.setOf(rule.successors(M)));

        // least Z with Z = R union (pre(Z) intersect L)
        Markings R = someOf(M, rng), L = someOf(reached, rng);
        Markings Z = R;
        for (;;) {
            std::size_t size = Z.size();
            for (Marking m : rule.predecessors(reached, Z))
                if (L.count(m))
                    Z.insert(m);
            if (Z.size() == size)
                break;
        }
        EXPECT_TRUE(backReach(e, net.setOf(R), net.setOf(L)) ==
                    net.setOf(Z));
    }
}

}  // namespace
