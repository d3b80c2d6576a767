// ctlcheck's token-net reader where it differs from the labelled-net
// reader, its CTL evaluation of knowledge texts, and agreement with
// ctlkcheck on the same net.

#include <gtest/gtest.h>

#include <sstream>

#include "ctl.h"
#include "fixture.h"

namespace {

using Markings = std::set<std::string>;

TEST(ReadToken, DifferencesFromTheLabelledNet) {
    // 'A' after the transitions is a word of the place header; rows in any
    // order; what follows the final '@' is never read
    Model m;
    std::ostringstream err;
    Scanner in("postset t 1. 0. @ A a1,a2. places tokens 1 p1 1 0 p0 0 @ "
               "F latter_formula 1 p0 0 0 @ A a1,a2. garbage # 9",
               "ctlcheck", "net", err);
    ASSERT_TRUE(readTokenNet(in, m)) << err.str();
    EXPECT_EQ(m.transitionCount(), 1);
    EXPECT_EQ(m.places[0].name, "p0");
    EXPECT_FALSE(m.places[0].marked);
    EXPECT_TRUE(m.places[1].marked);
    EXPECT_EQ(m.roots.size(), 1u);
    // no formulas: nothing after the '@' is read either
    Model none;
    Scanner rest("postset @ tokens 0 p0 1 @ @ anything", "ctlcheck", "net",
                 err);
    ASSERT_TRUE(readTokenNet(rest, none)) << err.str();
    EXPECT_EQ(none.roots.size(), 0u);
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
     "net:2: place 0 has no row: places must be numbered 0..0 without "
     "gaps"},
    {"missing operand", "postset @ tokens 0 p0 1 @\nF latter_formula\n"
                        "1 p0 0 0\n2 and 1 0\n@",
     "net:4: formula 1 node 2: \"and\" has no right operand"},
};

TEST(ReadToken, Refusals) {
    TokenChecker ctl;
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalOf(ctl, c.text),
                  std::string("ctlcheck: ") + c.error + "\n");
    }
}

// Without knowledge operators, K, EA, DA and CA texts are always-globally
// on the right child; ctlkcheck reads them as knowledge.
TEST(SatCtl, KnowledgeTextsAreAlwaysGlobally) {
    // p0 -> p1 -> p2, p2 a deadlock; "not p0" holds from p1 on
    const char* text = "postset a 0. 1. b 1. 2. @ tokens 0 p0 1 1 p1 0 "
                       "2 p2 0 @ F latter_formula 1 p0 0 0 2 not 0 1 3 ";
    TokenChecker ctl;
    for (const char* op : {"Ka1", "EA", "DAx", "CA", "AG"}) {
        SCOPED_TRACE(op);
        Net net(std::string(text) + op + " 1 2 @", ctl);
        EXPECT_EQ(net.markingsOf(net.sat(0)), (Markings{"p1", "p2"}));
    }
}

}  // namespace
