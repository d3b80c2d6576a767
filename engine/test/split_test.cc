// The image functions that split sets into their parts, take runs of
// transitions as units and skip what a set already holds, against a
// reference written from the firing rule over explicit markings, on small
// random nets of three kinds: flow nets (most transitions local, so that
// long runs are split, a few spanning the net, taken at once), reader nets
// (runs of transitions that differ in the places they read, and the same
// change again further on), lock nets (wide transitions that share a
// change, taken as groups) and tiny nets with any arcs.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "image.h"
#include "reach.h"

namespace {

ExplicitNet flowNet(unsigned seed) {
    std::mt19937 rng(seed);
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    ExplicitNet net;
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
        net.add(row.second);
    return net;
}

// Runs of transitions that empty and fill the same places and read others
// (in both lists), as mutual exclusion protocols test the flags of the
// others; some runs empty nothing, some read one place in every member, and
// some repeat an earlier change after others.
ExplicitNet readerNet(unsigned seed) {
    std::mt19937 rng(seed);
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    ExplicitNet net;
    net.places = 10 + below(8);
    int n = net.places;
    net.initial = 1u | 1u << below(n) | 1u << below(n);
    std::vector<Arcs> changes;
    for (int runs = 6 + below(6); runs > 0; --runs) {
        Arcs change;
        if (!changes.empty() && below(4) == 0) {
            change = changes[below(int(changes.size()))];
        } else {
            change.pre = below(5) == 0 ? 0 : 1u << below(n);
            change.post = 1u << below(n);
            if (below(3) == 0)
                change.post |= 1u << below(n);
            change.post &= ~change.pre;
            changes.push_back(change);
        }
        Marking shared = below(3) == 0 ? 1u << below(n) : 0;
        for (int k = 1 + below(4); k > 0; --k) {
            Marking read = (shared | 1u << below(n)) &
                           ~(change.pre | change.post);
            net.add({change.pre | read, change.post | read});
        }
    }
    return net;
}

// Any arcs: no flow, empty lists, output places that may be marked already.
ExplicitNet tinyNet(unsigned seed) {
    std::mt19937 rng(seed);
    ExplicitNet net;
    net.places = 2 + int(rng() % 6);
    int n = net.places;
    net.initial = rng() % (1u << n);
    for (int count = 1 + int(rng() % 8); count > 0; --count) {
        Arcs a;
        for (int j = int(rng() % 3); j > 0; --j)
            a.pre |= 1u << (rng() % n);
        for (int j = int(rng() % 3); j > 0; --j)
            a.post |= 1u << (rng() % n);
        net.add(a);
    }
    return net;
}

struct NetKind {
    const char* name;
    ExplicitNet (*make)(unsigned);
    int nets;
};

const NetKind kNetKinds[] = {
    {"flow net", flowNet, 100},
    {"reader net", readerNet, 150},
    {"lock net", lockNet, 150},
    {"flag net", flagNet, 100},
    {"tiny net", tinyNet, 150},
};

Markings someOf(const Markings& M, std::mt19937& rng) {
    Markings out;
    for (Marking m : M)
        if (rng() % 3 == 0)
            out.insert(m);
    return out;
}

// The reachability loop over explicit markings: each pass takes the
// transitions in file order, each from the frontier as enlarged by those
// before it; the sets of reach at the start of every pass, and the last.
std::vector<Markings> passSets(const ExplicitNet& rule) {
    Markings reached{rule.initial}, frontier = reached;
    std::vector<Markings> sets;
    for (;;) {
        sets.push_back(reached);
        for (int t = 0; t < int(rule.pre.size()); ++t) {
            Markings more;
            for (Marking m : frontier)
                if (rule.enabled(m, t))
                    more.insert(rule.fire(m, t));
            frontier.insert(more.begin(), more.end());
        }
        Markings fresh;
        for (Marking m : frontier)
            if (!reached.count(m))
                fresh.insert(m);
        if (fresh.empty())
            return sets;
        reached.insert(fresh.begin(), fresh.end());
        frontier = fresh;
    }
}

// In how many of the first n nets of a kind each sequence has a step with
// the property; every encoding also goes to also.
struct NetsWith {
    int forward = 0, upward = 0, backward = 0;
};

template <class Has, class Also>
NetsWith netsWith(ExplicitNet (*make)(unsigned), int n, Has has, Also also) {
    NetsWith count;
    for (int seed = 0; seed < n; ++seed) {
        Net net(make(unsigned(seed)).text());
        const Encoding& e = net.enc();
        auto any = [&](const Sequence& s) {
            return std::any_of(s.steps.begin(), s.steps.end(), has);
        };
        count.forward += any(e.forward);
        count.upward += any(e.upward);
        count.backward += any(e.backward);
        also(e);
    }
    return count;
}

// The lock nets are there for their groups: most of them must have some,
// and on some the reachability loop asks whether a pass would add anything
// before it makes one (half as many units and groups as chained steps).
TEST(SplitImages, LockNetsHaveGroups) {
    int asking = 0;
    NetsWith groups = netsWith(
        lockNet, 150, [](const Firing& f) { return f.members != nullptr; },
        [&](const Encoding& e) {
            asking += 2 * e.upward.size() <= e.forward.size();
        });
    EXPECT_GT(groups.forward, 50) << groups.forward;
    EXPECT_GT(groups.upward, 100) << groups.upward;
    EXPECT_GT(groups.backward, 70) << groups.backward;
    EXPECT_GT(asking, 60) << asking;
}

// The flag nets are there for the flags read above the rest: in most of
// them, units read flags that the parts of a set fix.
TEST(SplitImages, FlagNetsReadAboveTheRest) {
    NetsWith reads = netsWith(
        flagNet, 100, [](const Firing& f) { return !f.reads.empty(); },
        [](const Encoding&) {});
    EXPECT_GT(reads.forward, 80) << reads.forward;
    EXPECT_GT(reads.upward, 80) << reads.upward;
    EXPECT_GT(reads.backward, 80) << reads.backward;
}

TEST(SplitImages, ReachabilityEqualsOneImageAtATime) {
    for (const NetKind& kind : kNetKinds)
        for (int seed = 0; seed < kind.nets; ++seed) {
            SCOPED_TRACE(std::string(kind.name) + " " +
                         std::to_string(seed));
            Net net(kind.make(unsigned(seed)).text());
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
            const Reachable& r = net.run().reachable();
            EXPECT_TRUE(r.reach == R);
            EXPECT_EQ(r.maxNodes, most);
            // the loop over diagrams, whichever way the run chose
            Reachable byDiagrams = reachability(e);
            EXPECT_TRUE(byDiagrams.reach == R);
            EXPECT_EQ(byDiagrams.maxNodes, most);

            // the same passes over explicit markings
            ExplicitNet rule = ExplicitNet::of(net.model());
            std::vector<Markings> sets = passSets(rule);
            int explicitMost = 0;
            for (const Markings& s : sets)
                explicitMost = std::max(explicitMost,
                                        dd::nodeCount(net.setOf(s)));
            EXPECT_TRUE(r.reach == net.setOf(rule.reachable()));
            EXPECT_EQ(r.passes, int(sets.size()));
            EXPECT_EQ(byDiagrams.passes, int(sets.size()));
            EXPECT_EQ(r.maxNodes, explicitMost);
        }
}

TEST(SplitImages, PredecessorsAndFixpointsEqualTheFiringRule) {
    for (const NetKind& kind : kNetKinds) {
        std::mt19937 rng(7);
        for (int seed = 0; seed < kind.nets; ++seed) {
            SCOPED_TRACE(std::string(kind.name) + " " +
                         std::to_string(seed));
            Net net(kind.make(unsigned(seed)).text());
            const Encoding& e = net.enc();
            ExplicitNet rule = ExplicitNet::of(net.model());
            Markings reached = rule.reachable();
            Markings M = someOf(reached, rng);
            EXPECT_TRUE(preImg(e, net.reach(), net.setOf(M)) ==
                        net.setOf(rule.predecessors(reached, M)));
            EXPECT_TRUE(Img(e, net.setOf(M)) ==
                        net.setOf(rule.successors(M)));
            EXPECT_TRUE(splitImg(e, net.setOf(M)) ==
                        net.setOf(rule.successors(M)));
            // within reach, within some of it, within all but one of them
            Markings next = rule.successors(M);
            Markings most = next;
            if (!most.empty())
                most.erase(std::next(most.begin(), rng() % most.size()));
            for (const Markings& R : {reached, someOf(reached, rng), most})
                EXPECT_EQ(imagesWithin(e, net.setOf(M), net.setOf(R)),
                          std::includes(R.begin(), R.end(), next.begin(),
                                        next.end()));
            EXPECT_TRUE(preImg(e, net.reach(), net.reach()) ==
                        net.setOf(rule.predecessors(reached, reached)));

            // least Z with Z = R union (pre(Z) intersect L)
            Markings R = someOf(M, rng), L = someOf(reached, rng);
            if (rng() % 4 == 0)
                L = reached;
            Markings Z = rule.leastEU(reached, R, L);
            EXPECT_TRUE(backReach(e, net.setOf(R), net.setOf(L)) ==
                        net.setOf(Z));
        }
    }
}

}  // namespace
