// Successors, predecessors and the reachable markings, on hand-sized nets
// and against the firing rule applied marking by marking.

#include <gtest/gtest.h>

#include <random>

#include "fixture.h"
#include "image.h"

namespace {

using Names = std::set<std::string>;

TEST(Reach, ChainingFollowsTheTableOrder) {
    // a: 0 -> 1, b: 1 -> 2; with a first one pass reaches {1} and {2}
    const char* aFirst = "postset a 0. 1. b 1. 2. @ tokens 0 p0 1 1 p1 0 "
                         "2 p2 0 @";
    const char* bFirst = "postset b 1. 2. a 0. 1. @ tokens 0 p0 1 1 p1 0 "
                         "2 p2 0 @";
    const std::set<std::string> all{"p0", "p1", "p2"};
    {
        Net net(aFirst);
        EXPECT_EQ(net.run().reachable().passes, 2);
        EXPECT_EQ(net.markingsOf(net.reach()), all);
    }
    Net net(bFirst);
    EXPECT_EQ(net.run().reachable().passes, 3);
    EXPECT_EQ(net.markingsOf(net.reach()), all);
}

TEST(Reach, NothingFires) {
    // no transition, then a transition the initial marking cannot fire
    for (const char* text : {"postset @ tokens 0 p0 1 1 p1 0 @",
                             "postset t 1. 0. @ tokens 0 p0 1 1 p1 0 @"}) {
        SCOPED_TRACE(text);
        Net net(text);
        const Reachable& r = net.run().reachable();
        EXPECT_EQ(r.passes, 1);
        EXPECT_EQ(r.reach, net.enc().initialMarking);
        EXPECT_EQ(r.maxNodes, dd::nodeCount(net.enc().initialMarking));
        EXPECT_EQ(r.maxNodes, 3);
    }
}

TEST(Reach, MutexExample) {
    Net net("postset t0 0,2. 1. t1 1. 0,2. t2 3,2. 4. t3 4. 3,2. @ tokens "
            "0 p0 1 1 p1 0 2 p2 1 3 p3 1 4 p4 0 @");
    EXPECT_EQ(net.run().variableOrder().level,
              (std::vector<int>{0, 2, 1, 3, 4}));
    EXPECT_EQ(net.markingsOf(net.reach()),
              (std::set<std::string>{"p0 p2 p3", "p1 p3", "p0 p4"}));
    EXPECT_EQ(dd::nodeCount(net.enc().initialMarking), 6);
    EXPECT_EQ(net.run().reachable().maxNodes, 10);
}

// Units: transitions that empty and fill the same places and differ in the
// places they read (in both lists) fire as one; the chained images take
// adjacent ones only, the unions of terms any. In five places every
// transition near the top is wide, and four or more wide units that share
// a change are one group: anywhere for the unions, among the units of one
// wave for the backward fixpoints, side by side and only when the change
// empties a place for the chained images.
struct UnitCase {
    const char* name;
    const char* transitions;    // over places 0..4
    int runs, units;            // forward.size(), upward.size()
    int backward;               // units of one wave in a group
};

const UnitCase kUnitCases[] = {
    {"readers of one change", "a 0,2. 1,2. b 0,3. 1,3.", 1, 1, 1},
    {"the same change apart", "a 0,2. 1,2. b 3. 4. c 0,3. 1,3.", 3, 2,
     2},
    {"nothing emptied, the same filled", "a 2. 1,2. b 3. 1,3.", 1, 1, 1},
    {"other places filled", "a 0. 1. b 0. 2.", 2, 2, 2},
    {"four empty one place", "a 0. 1. b 0. 2. c 0. 3. d 0. 4.", 1, 1, 1},
    {"four fill one place, two never enabled",
     "a 1. 0. b 2. 0. c 3. 0. d 4. 0.", 4, 1, 4},
    {"three empty one place", "a 0. 1. b 0. 2. c 0. 3.", 3, 3, 3},
    {"a place listed twice", "a 0,0,2. 1. b 0,2. 1.", 1, 1, 1},
    {"no transition", "", 0, 0, 0},
};

TEST(Units, FromChanges) {
    for (const UnitCase& c : kUnitCases) {
        SCOPED_TRACE(c.name);
        Net net(std::string("postset ") + c.transitions +
                " @ tokens 0 p0 1 1 p1 0 2 p2 1 3 p3 1 4 p4 0 @");
        EXPECT_EQ(net.enc().forward.size(), c.runs);
        EXPECT_EQ(net.enc().backward.size(), c.backward);
        EXPECT_EQ(net.enc().upward.size(), c.units);
    }
}

// img on one marking: what the firing rule of each transition makes of it.
struct ImgCase {
    const char* name;
    const char* transition;     // pre and post lists over places 0..2
    Names from;
    std::set<std::string> to;   // markings, as markingsOf writes them
};

const ImgCase kImgCases[] = {
    {"moves the token", "0. 1.", {"p0"}, {"p1"}},
    {"not enabled", "0. 1.", {"p2"}, {}},
    {"empty pre fires anywhere", ". 1.", {"p2"}, {"p1 p2"}},
    {"empty post empties pre", "0,2. .", {"p0", "p1", "p2"}, {"p1"}},
    {"a place in both lists stays marked", "0,1. 1,2.", {"p0", "p1"},
     {"p1 p2"}},
    {"a marked output place keeps one token", "0. 1.", {"p0", "p1"},
     {"p1"}},
};

TEST(Img, OneMarking) {
    for (const ImgCase& c : kImgCases) {
        SCOPED_TRACE(c.name);
        Net net(std::string("postset t ") + c.transition +
                " @ tokens 0 p0 0 1 p1 0 2 p2 0 @");
        EXPECT_EQ(net.markingsOf(img(net.enc(), net.marking(c.from), 0)),
                  c.to);
        EXPECT_TRUE(img(net.enc(), dd::bddZero(), 0).IsZero());
    }
}

// A marking whose firing does not end in M is not its predecessor.
TEST(PreImg, FiringMustEndInTheSet) {
    // places i p p2 q r s; b1: i -> p p2 r s, b2: i -> p q r s, c: p p2 -> q
    Net net("postset b1 0. 1,2,4,5. b2 0. 1,3,4,5. c 1,2. 3. @ tokens "
            "0 pi 1 1 p 0 2 p2 0 3 q 0 4 r 0 5 s 0 @");
    auto pre = [&](const BDD& M) { return preImg(net.enc(), net.reach(), M); };
    EXPECT_EQ(net.markingsOf(net.reach()),
              (std::set<std::string>{"pi", "p p2 r s", "p q r s", "q r s"}));
    EXPECT_EQ(net.markingsOf(pre(net.marking({"p", "q", "r", "s"}))),
              std::set<std::string>{"pi"});
    EXPECT_EQ(net.markingsOf(pre(net.marking({"q", "r", "s"}))),
              std::set<std::string>{"p p2 r s"});
    EXPECT_TRUE(pre(dd::bddZero()).IsZero());
}

TEST(PreImg, OutputOnlyPlacesAreEmptyInThePredecessor) {
    // t: 0 -> 1 from {p0 p1} makes {p1}; preImg({p1}) omits {p0 p1}
    Net net("postset t 0. 1. u . 0. @ tokens 0 p0 1 1 p1 0 @");
    EXPECT_EQ(net.markingsOf(net.reach()),
              (std::set<std::string>{"p0", "p1", "p0 p1"}));
    EXPECT_EQ(net.markingsOf(preImg(net.enc(), net.reach(),
                                    net.marking({"p1"}))),
              std::set<std::string>{"p0"});
}

TEST(Image, AgreesWithTheFiringRuleOnRandomNets) {
    std::mt19937 rng(11);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int n = 1 + rng() % 6;
        int tn = rng() % 6;
        std::string text = "postset ";
        for (int i = 0; i < tn; ++i) {
            auto list = [&](int most) {
                std::string s;
                for (int c = rng() % (most + 1); c > 0; --c)
                    s += (s.empty() ? "" : ",") + std::to_string(rng() % n);
                return s + ".";
            };
            std::string pl = list(2), ql = list(2);
            text += "t " + pl + " " + ql + " ";
        }
        unsigned m0 = rng() % (1u << n);
        text += "@ tokens ";
        for (int q = 0; q < n; ++q)
            text += std::to_string(q) + " p" + std::to_string(q) + " " +
                    std::to_string(m0 >> q & 1) + " ";
        text += "@";
        Net net(text);
        ExplicitNet e = ExplicitNet::of(net.model());

        Markings reached = e.reachable();
        ASSERT_EQ(net.reach(), net.setOf(reached));

        // a random subset M of reach
        Markings M;
        for (Marking m : reached)
            if (rng() % 2)
                M.insert(m);
        BDD setM = net.setOf(M);
        BDD pred = preImg(net.enc(), net.reach(), setM);
        EXPECT_EQ(Img(net.enc(), setM), net.setOf(e.successors(M)));
        EXPECT_EQ(pred, net.setOf(e.predecessors(reached, M)));
        EXPECT_TRUE(net.reach() >= pred);
    }
}

}  // namespace
