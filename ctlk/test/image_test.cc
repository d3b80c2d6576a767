// Successors, predecessors and the reachable markings, on hand-sized nets
// and against the firing rule applied marking by marking.

#include <gtest/gtest.h>

#include <random>

#include "fixture.h"

namespace {

using Names = std::set<std::string>;

TEST(Reach, ChainingFollowsTheTableOrder) {
    // a: 0 -> 1, b: 1 -> 2; with a first one pass reaches {1} and {2}
    const char* aFirst = "postset a 0. 1. b 1. 2. @ tokens 0 p0 1 1 p1 0 "
                         "2 p2 0 @";
    const char* bFirst = "postset b 1. 2. a 0. 1. @ tokens 0 p0 1 1 p1 0 "
                         "2 p2 0 @";
    const std::set<std::string> all{"p0", "p1", "p2"};
    loadToken(aFirst);
    EXPECT_EQ(reachPasses, 2);
    EXPECT_EQ(markingsOf(reach), all);
    loadToken(bFirst);
    EXPECT_EQ(reachPasses, 3);
    EXPECT_EQ(markingsOf(reach), all);
}

TEST(Reach, NothingFires) {
    // no transition, then a transition the initial marking cannot fire
    for (const char* net : {"postset @ tokens 0 p0 1 1 p1 0 @",
                            "postset t 1. 0. @ tokens 0 p0 1 1 p1 0 @"}) {
        SCOPED_TRACE(net);
        loadToken(net);
        EXPECT_EQ(reachPasses, 1);
        EXPECT_EQ(reach, initialMarking);
        EXPECT_EQ(maxNodes, dd::nodeCount(initialMarking));
        EXPECT_EQ(maxNodes, 3);
    }
}

TEST(Reach, MutexExample) {
    loadToken("postset t0 0,2. 1. t1 1. 0,2. t2 3,2. 4. t3 4. 3,2. @ tokens "
              "0 p0 1 1 p1 0 2 p2 1 3 p3 1 4 p4 0 @");
    EXPECT_EQ(SS, (std::vector<int>{0, 2, 1, 3, 4}));
    EXPECT_EQ(markingsOf(reach),
              (std::set<std::string>{"p0 p2 p3", "p1 p3", "p0 p4"}));
    EXPECT_EQ(dd::nodeCount(initialMarking), 6);
    EXPECT_EQ(maxNodes, 10);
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
        loadToken(std::string("postset t ") + c.transition +
                  " @ tokens 0 p0 0 1 p1 0 2 p2 0 @");
        EXPECT_EQ(markingsOf(img(marking(c.from), 0)), c.to);
        EXPECT_TRUE(img(false_0, 0).IsZero());
    }
}

// A marking whose firing does not end in M is not its predecessor.
TEST(PreImg, FiringMustEndInTheSet) {
    // places i p p2 q r s; b1: i -> p p2 r s, b2: i -> p q r s, c: p p2 -> q
    loadToken("postset b1 0. 1,2,4,5. b2 0. 1,3,4,5. c 1,2. 3. @ tokens "
              "0 pi 1 1 p 0 2 p2 0 3 q 0 4 r 0 5 s 0 @");
    EXPECT_EQ(markingsOf(reach),
              (std::set<std::string>{"pi", "p p2 r s", "p q r s", "q r s"}));
    EXPECT_EQ(markingsOf(preImg(marking({"p", "q", "r", "s"}))),
              std::set<std::string>{"pi"});
    EXPECT_EQ(markingsOf(preImg(marking({"q", "r", "s"}))),
              std::set<std::string>{"p p2 r s"});
    EXPECT_TRUE(preImg(false_0).IsZero());
}

TEST(PreImg, OutputOnlyPlacesAreEmptyInThePredecessor) {
    // t: 0 -> 1 from {p0 p1} makes {p1}; preImg({p1}) omits {p0 p1}
    loadToken("postset t 0. 1. u . 0. @ tokens 0 p0 1 1 p1 0 @");
    EXPECT_EQ(markingsOf(reach),
              (std::set<std::string>{"p0", "p1", "p0 p1"}));
    EXPECT_EQ(markingsOf(preImg(marking({"p1"}))),
              std::set<std::string>{"p0"});
}

// The firing rule, marking by marking: places as bits.
struct Explicit {
    std::vector<unsigned> pre, post;

    bool enabled(unsigned m, int tr) const {
        return (m & pre[tr]) == pre[tr];
    }
    unsigned fire(unsigned m, int tr) const {
        return (m & ~pre[tr]) | post[tr];
    }
};

BDD setOf(const std::set<unsigned>& ms) {
    BDD s = false_0;
    for (unsigned m : ms) {
        Names names;
        for (int q = 0; q < xyp_num; ++q)
            if (m >> q & 1)
                names.insert(p[q].name);
        s += marking(names);
    }
    return s;
}

TEST(Image, AgreesWithTheFiringRuleOnRandomNets) {
    std::mt19937 rng(11);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int n = 1 + rng() % 6;
        int tn = rng() % 6;
        std::string text = "postset ";
        Explicit e;
        for (int i = 0; i < tn; ++i) {
            unsigned pre = 0, post = 0;
            auto list = [&](unsigned& bits, int most) {
                std::string s;
                for (int c = rng() % (most + 1); c > 0; --c) {
                    int q = rng() % n;
                    bits |= 1u << q;
                    s += (s.empty() ? "" : ",") + std::to_string(q);
                }
                return s + ".";
            };
            std::string pl = list(pre, 2), ql = list(post, 2);
            text += "t " + pl + " " + ql + " ";
            e.pre.push_back(pre);
            e.post.push_back(post);
        }
        unsigned m0 = rng() % (1u << n);
        text += "@ tokens ";
        for (int q = 0; q < n; ++q)
            text += std::to_string(q) + " p" + std::to_string(q) + " " +
                    std::to_string(m0 >> q & 1) + " ";
        text += "@";
        loadToken(text);

        // reach: closure of m0 under every firing
        std::set<unsigned> seen{m0}, todo{m0};
        while (!todo.empty()) {
            unsigned m = *todo.begin();
            todo.erase(todo.begin());
            for (int tr = 0; tr < tn; ++tr)
                if (e.enabled(m, tr) && seen.insert(e.fire(m, tr)).second)
                    todo.insert(e.fire(m, tr));
        }
        ASSERT_EQ(reach, setOf(seen));

        // a random subset M of reach
        std::set<unsigned> M;
        for (unsigned m : seen)
            if (rng() % 2)
                M.insert(m);
        std::set<unsigned> succ, pred;
        for (unsigned m : M)
            for (int tr = 0; tr < tn; ++tr)
                if (e.enabled(m, tr))
                    succ.insert(e.fire(m, tr));
        for (unsigned m : seen)
            for (int tr = 0; tr < tn; ++tr) {
                unsigned postOnly = e.post[tr] & ~e.pre[tr];
                if (e.enabled(m, tr) && !(m & postOnly) &&
                    M.count(e.fire(m, tr)))
                    pred.insert(m);
            }
        BDD setM = setOf(M);
        EXPECT_EQ(Img(setM), setOf(succ));
        EXPECT_EQ(preImg(setM), setOf(pred));
        EXPECT_TRUE(reach >= preImg(setM));
    }
}

}  // namespace
