// ctlkcheck and ctlcheck on the same net and the same CTL formulas: the
// same sets, whatever the file format.

#include <gtest/gtest.h>

#include "ctl.h"
#include "ctlk.h"
#include "fixture.h"

namespace {

// The sets come back in formula order, so comparing two of these vectors compares the checkers
// formula by formula.
std::vector<std::set<std::string>> results(const std::string& text,
                                           Checker& checker) {
    Net net(text, checker);
    std::vector<std::set<std::string>> sets;
    for (int j = 0; j < net.run().formulaCount(); ++j)
        sets.push_back(net.markingsOf(net.sat(j)));
    return sets;
}

TEST(Agree, CtlAndCtlkGiveTheSameSets) {
    // From the start with p0, p2 and p3 marked, t0 leads to p1 and p3, t2 to p0 and p4. Both take
    // the token of p2, so p1 and p4 are not marked together, which makes F hold in all three
    // markings reached.
    const std::string transitions =
        "postset t0 0,2. 1. t1 1. 0,2. t2 3,2. 4. t3 4. 3,2. u 1. 1. @ ";
    const std::string formulas =
        "F latter_formula 1 p1 0 0 2 p4 0 0 3 and 1 2 4 not 0 3 5 AG 0 4 # "
        "G latter_formula 1 p1 0 0 2 EX 0 1 3 p0 0 0 4 EU 3 2 5 EG 0 4 # "
        "H latter_formula 1 p4 0 0 2 AF 0 1 3 DeadL 0 0 4 or 2 3 5 AX 0 4 @";
    TokenChecker ctl;
    LabelledChecker ctlk;
    auto plain = results(
        transitions + "tokens 0 p0 1 1 p1 0 2 p2 1 3 p3 1 4 p4 0 @ " +
            formulas,
        ctl);
    // The marks repeat the token counts above; no formula has a knowledge node, so the labels must
    // not change a set.
    auto labelled = results(transitions +
                                "label 0 p0 1 . 1 p1 0 a1. 2 p2 1 . "
                                "3 p3 1 A 4 p4 0 . @ " +
                                formulas,
                            ctlk);
    // Without this count, two empty vectors would also pass as equal.
    EXPECT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain, labelled);
}

}  // namespace
