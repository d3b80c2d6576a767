// ctlcheck's token-net reader where it differs from the labelled-net
// reader, its CTL evaluation of knowledge texts, and agreement with
// ctlkcheck on the same net.

#include <gtest/gtest.h>

#include "fixture.h"
#include "know.h"

namespace {

using Markings = std::set<std::string>;

TEST(ReadToken, DifferencesFromTheLabelledNet) {
    // 'A' after the transitions is a word of the place header; rows in any
    // order; what follows the final '@' is never read
    ASSERT_EQ(readToken("postset t 1. 0. @ A a1,a2. places tokens "
                        "1 p1 1 0 p0 0 @ F latter_formula 1 p0 0 0 @ "
                        "A a1,a2. garbage # 9"),
              "");
    EXPECT_EQ(t_num, 1);
    EXPECT_EQ(p[0].name, "p0");
    EXPECT_FALSE(p[0].marked);
    EXPECT_TRUE(p[1].marked);
    EXPECT_EQ(formulaCount, 1);
    // no formulas: nothing after the '@' is read either
    ASSERT_EQ(readToken("postset @ tokens 0 p0 1 @ @ anything"), "");
    EXPECT_EQ(formulaCount, 0);
}

struct Refusal {
    const char* name;
    const char* text;
    const char* error;
};

const Refusal kRefusals[] = {
    {"no place keyword", "postset @ label 0 p0 1 . @",
     "net:1: missing keyword \"tokens\""},
    {"a label column", "postset @ tokens\n0 p0 1 a1.\n@",
     "net:2: unexpected 'a' after the token of place p0: a place row is a "
     "number, a name and a token"},
    {"an 'A' label", "postset @ tokens\n0 p0 1 A\n@",
     "net:2: unexpected 'A' after the token of place p0: a place row is a "
     "number, a name and a token"},
    {"a token of 2", "postset @ tokens\n0 p0 2\n@",
     "net:2: a token must be 0 or 1, found 2"},
    {"a token that is no number", "postset @ tokens\n0 p0 x\n@",
     "net:2: expected a token, found \"x\""},
    {"an extra number", "postset @ tokens\n0 p0 1 7\n1 p1 0\n@",
     "net:3: expected a token, found \"p1\""},
    {"a gap", "postset @ tokens\n1 p1 0\n@",
     "net:3: place 0 has no row: places must be numbered 0..0 without "
     "gaps"},
    {"missing operand", "postset @ tokens 0 p0 1 @\nF latter_formula\n"
                        "1 p0 0 0\n2 and 1 0\n@",
     "net:4: formula 1 node 2: \"and\" has no right operand"},
};

TEST(ReadToken, Refusals) {
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readToken(c.text), std::string("ctlcheck: ") + c.error +
                                         "\n");
    }
}

// Without knowledge operators, K, EA, DA and CA texts are always-globally
// on the right child; ctlkcheck reads them as knowledge.
TEST(SatCtl, KnowledgeTextsAreAlwaysGlobally) {
    // p0 -> p1 -> p2, p2 a deadlock; "not p0" holds from p1 on
    const char* net = "postset a 0. 1. b 1. 2. @ tokens 0 p0 1 1 p1 0 "
                      "2 p2 0 @ F latter_formula 1 p0 0 0 2 not 0 1 3 ";
    for (const char* op : {"Ka1", "EA", "DAx", "CA", "AG"}) {
        SCOPED_TRACE(op);
        loadToken(std::string(net) + op + " 1 2 @");
        EXPECT_EQ(markingsOf(satFormula(CTLK[0], nullptr)),
                  (Markings{"p1", "p2"}));
    }
}

// The same net and CTL formulas in both formats give the same sets.
TEST(SatCtl, AgreesWithCtlk) {
    const char* transitions =
        "postset t0 0,2. 1. t1 1. 0,2. t2 3,2. 4. t3 4. 3,2. u 1. 1. @ ";
    const char* formulas =
        "F latter_formula 1 p1 0 0 2 p4 0 0 3 and 1 2 4 not 0 3 5 AG 0 4 # "
        "G latter_formula 1 p1 0 0 2 EX 0 1 3 p0 0 0 4 EU 3 2 5 EG 0 4 # "
        "H latter_formula 1 p4 0 0 2 AF 0 1 3 DeadL 0 0 4 or 2 3 5 AX 0 4 @";
    const char* placesCtl =
        "tokens 0 p0 1 1 p1 0 2 p2 1 3 p3 1 4 p4 0 @ ";
    const char* placesCtlk =
        "label 0 p0 1 . 1 p1 0 a1. 2 p2 1 . 3 p3 1 A 4 p4 0 . @ ";
    std::vector<std::set<std::string>> ctl, ctlk;
    loadToken(std::string(transitions) + placesCtl + formulas);
    for (int j = 0; j < formulaCount; ++j)
        ctl.push_back(markingsOf(satFormula(CTLK[j], nullptr)));
    loadLabelled(std::string(transitions) + placesCtlk + formulas);
    for (int j = 0; j < formulaCount; ++j)
        ctlk.push_back(markingsOf(satFormula(CTLK[j], knowledge)));
    EXPECT_EQ(ctl.size(), 3u);
    EXPECT_EQ(ctl, ctlk);
}

}  // namespace
