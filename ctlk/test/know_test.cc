// The knowledge operators on a net where agents really are unsure.

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "ctlk.h"
#include "firing.h"
#include "fixture.h"

namespace {

using Markings = std::set<std::string>;

// pa marked; t1: pa -> pb, t2: pa -> pc, t3: pb -> pd. Reachable: pa, pb,
// pc, pd, one place marked at a time. Agent 1 observes pa and pd, agent 2
// pa and pb, agent 5 everything; agent 1234 observes pd alone.
std::string net() {
    return "postset t1 0. 1. t2 0. 2. t3 1. 3. @ label "
           "0 pa 1 a1,a2,a5. 1 pb 0 a2,a5. 2 pc 0 a5. 3 pd 0 a1,a5,a1234. "
           "@ F latter_formula\n"
           "1 pb 0 0 2 pc 0 0 3 or 1 2\n"   // pb or pc
           "4 pa 0 0 5 not 0 4\n"           // not pa
           "6 true 0 0 7 not 0 6\n"         // false
           "9 ";                            // then the row under test
}

Markings sat(const std::string& group, const std::string& row,
             SetsAs way) {
    LabelledChecker ctlk;
    Net n(net() + row + " @ " + group, ctlk, way);
    EXPECT_EQ(n.run().byMarkings(), way == SetsAs::Markings);
    return n.markingsOf(n.sat(0));
}

struct KnowCase {
    const char* name;
    const char* group;
    const char* row;            // node 9 over the nodes above
    Markings result;
};

const KnowCase kKnowCases[] = {
    // agent 1 cannot tell pb from pc: both show neither pa nor pd
    {"K: unsure", "", "K11 0 1", {}},
    {"K: sure of a disjunction", "", "Ka1 0 3", {"pb", "pc"}},
    {"K of agent 2", "", "Ka2 0 3", {"pb"}},
    {"K: agent 0 sees all", "", "Ka0 0 1", {"pb"}},
    {"K: agent seeing all", "", "Ka5 0 1", {"pb"}},
    {"K: agent seeing nothing", "", "Ka7 0 1", {}},
    {"K: agent seeing nothing, R everything", "", "Ka7 0 6",
     {"pa", "pb", "pc", "pd"}},
    {"K: four digits", "", "Ka1234 0 3", {}},
    {"K: five digits count four", "", "Ka12345 0 3", {}},
    {"K: any second character", "", "Kx2 0 3", {"pb"}},
    {"EA", "A a1,a2.", "EA 0 3", {"pb"}},
    {"EA text after the pair", "A a1,a2.", "EAxy 0 3", {"pb"}},
    {"DA", "A a1,a2.", "DA 0 3", {"pb", "pc"}},
    {"CA: a chain of confusions", "A a1,a2.", "CA 0 3", {}},
    {"CA", "A a1,a2.", "CA 0 5", {"pb", "pc", "pd"}},
    {"EA of one agent is K", "A a1.", "EA 0 3", {"pb", "pc"}},
    {"DA of one agent is K", "A a1.", "DA 0 3", {"pb", "pc"}},
    {"CA of one agent is K", "A a1.", "CA 0 3", {"pb", "pc"}},
    {"EA without a group", "", "EA 0 1", {"pa", "pb", "pc", "pd"}},
    {"DA without a group", "", "DA 0 6", {}},
    {"CA without a group", "", "CA 0 1", {"pa", "pb", "pc", "pd"}},
    {"CA of nothing", "", "CA 0 7", {}},
};

// Over diagrams and over markings one by one.
TEST(Know, Operators) {
    for (SetsAs way : {SetsAs::Diagrams, SetsAs::Markings})
        for (const KnowCase& c : kKnowCases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(sat(c.group, c.row, way), c.result);
        }
}

// A labelled net of the explicit rule's random nets, each place observed by
// some of agents 1 to 3, and three formulas of knowledge operators over
// places, negations, disjunctions and EX, EF and AG.
std::string labelledNet(unsigned seed) {
    std::mt19937 rng(seed);
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    ExplicitNet e = seed % 2 ? lockNet(seed) : flagNet(seed);
    std::string text = e.text();
    std::ostringstream out;
    out << text.substr(0, text.find("places tokens")) << "places label\n";
    for (int q = 0; q < e.places; ++q) {
        std::string agents;
        for (int a = 1; a <= 3; ++a)
            if (below(2))
                agents += (agents.empty() ? "a" : ",a") + std::to_string(a);
        out << q << " p" << q << " " << (e.initial >> q & 1) << " "
            << agents << ".\n";
    }
    out << "@\n";
    const char* knowing[] = {"Ka1", "Ka2", "Ka3", "Ka0", "EA", "DA", "CA"};
    const char* other[] = {"not", "EX", "EF", "AG"};
    for (int j = 0; j < 3; ++j) {
        out << "F latter_formula\n";
        int n = 0;
        std::vector<int> made;
        auto add = [&](const std::string& op, int left, int right) {
            out << ++n << " " << op << " " << left << " " << right << " ";
            made.push_back(n);
            return n;
        };
        auto any = [&]() { return made[below(int(made.size()))]; };
        add("p" + std::to_string(below(e.places)), 0, 0);
        add("p" + std::to_string(below(e.places)), 0, 0);
        for (int k = 0; k < 6; ++k) {
            int pick = below(4);
            if (pick < 2)
                add(knowing[below(7)], 0, any());
            else if (pick == 2)
                add(other[below(4)], 0, any());
            else
                add("or", any(), any());
        }
        out << (j < 2 ? "\n#\n" : "\n@\n");
    }
    out << (below(3) ? "A a1,a2.\n" : below(2) ? "A a3.\n" : "");
    return out.str();
}

// The operators over markings one by one give the sets of the diagrams.
TEST(Know, MarkingsEqualDiagrams) {
    for (unsigned seed = 0; seed < 60; ++seed) {
        std::string text = labelledNet(seed);
        SCOPED_TRACE(text);
        std::vector<std::set<Marking>> byWay[2];
        for (SetsAs way : {SetsAs::Diagrams, SetsAs::Markings}) {
            LabelledChecker ctlk;
            Net n(text, ctlk, way);
            ::Markings reached = ExplicitNet::of(n.model()).reachable();
            for (int j = 0; j < 3; ++j) {
                BDD R = n.sat(j);
                std::set<Marking> holding;
                for (Marking m : reached)
                    if (!(R * n.setOf({m})).IsZero())
                        holding.insert(m);
                byWay[way == SetsAs::Markings].push_back(holding);
            }
        }
        EXPECT_EQ(byWay[0], byWay[1]);
    }
}

TEST(Know, AgentNumberFromText) {
    EXPECT_EQ(agentOf("Ka12"), 12);
    EXPECT_EQ(agentOf("Ka1234"), 1234);
    EXPECT_EQ(agentOf("Ka12345"), 1234);
    EXPECT_EQ(agentOf("Kx7"), 7);
    EXPECT_EQ(agentOf("Ka0"), 0);
    EXPECT_EQ(agentOf("Ka1b"), 10 + ('b' - '0'));   // counted by its code
}

// similar(M, a) holds M within reach; for agent 0 it is M itself.
TEST(Know, SimilarContainsItsSet) {
    LabelledChecker ctlk;
    Net n(net() + "Ka1 0 1 @", ctlk);
    Evaluator ev(n.model(), n.enc(), n.reach(), ctlk.knowledge());
    auto similar = [&](const BDD& M, int a) { return ctlk.similar(ev, M, a); };
    BDD M = n.reach() * n.enc().placeVar(1);
    EXPECT_EQ(similar(M, 0), M);
    EXPECT_TRUE(similar(M, 1) >= M);
    EXPECT_EQ(n.markingsOf(similar(M, 1)), (Markings{"pb", "pc"}));
    EXPECT_EQ(similar(M, 7), n.reach());
    EXPECT_TRUE(similar(dd::bddZero(), 7).IsZero());
}

}  // namespace
