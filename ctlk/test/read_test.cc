// The labelled-net reader: the tables it leaves, its reading conventions,
// and the refusal of every malformed or over-capacity input.

#include <gtest/gtest.h>

#include <sstream>

#include "ctlk.h"
#include "fixture.h"

namespace {

// A text read by ctlkcheck's reader, with what it left.
struct Read {
    // All members are constructed before this body runs, so err, m and a are ready for the scanner
    // to report into and the reader to fill. Scanner lives only inside the constructor; what a
    // test inspects afterwards is in the members.
    explicit Read(const std::string& text) {
        Scanner in(text, "ctlkcheck", "net", err);
        accepted = readLabelledNet(in, m, a);
    }
    std::ostringstream err;
    // Holds the reader's return value. A test must check it before it indexes into m or a, whose
    // tables need not be complete after a refusal.
    bool accepted = false;
    Model m;
    Agents a;
};

// The sections come in a fixed order: transitions, '@', the list of all agents, places, '@',
// formulas parted by '#', '@', the agent group. A formula row is number, text, left child, right
// child, with 0 for no child. In t2 the text "2,3. 0,4." gives pre places 2 and 3 and post places
// 0 and 4.
const char* const kAgentsNet = R"(transitions: name preset postset
t0 0. 1.
t1 1. 2.
t2 2,3. 0,4.
t3 4. 3.
@
A a1,a2.
places: index name marked label
0 p0 1 a1.
1 p1 0 A
2 p2 0 a2.
3 p3 1 .
4 p4 0 a1,a2.
@
CTLK1: EX p2 latter_formula
1 p2 0 0
2 EX 0 1
#
CTLK2: p0 implies Ka1 p0 latter_formula
1 p0 0 0
2 Ka1 0 1
3 Rarrow 1 2
#
CTLK3: EA p3 latter_formula
1 p3 0 0
2 EA 0 1
@
A a1,a2.
)";

using Ints = std::vector<int>;

TEST(ReadLabelled, ExampleTables) {
    Read r(kAgentsNet);
    // ASSERT stops the test here with the reader's own message, since the lines below index into
    // tables that a refused net may not have filled.
    ASSERT_TRUE(r.accepted) << r.err.str();
    const Model& m = r.m;
    const Agents& a = r.a;
    ASSERT_EQ(m.transitionCount(), 4);
    EXPECT_EQ(m.transitions[0].name, "t0");
    EXPECT_EQ(m.transitions[2].pre, (Ints{2, 3}));
    EXPECT_EQ(m.transitions[2].post, (Ints{0, 4}));
    EXPECT_EQ(m.transitions[3].pre, (Ints{4}));
    EXPECT_EQ(m.transitions[3].post, (Ints{3}));
    EXPECT_EQ(a.all, (Ints{1, 2}));
    ASSERT_EQ(m.placeCount(), 5);
    const bool marked[] = {true, false, false, true, false};
    // By place number. Place 1 has the label A, which stands for the whole list of agents given
    // before the places, hence 1 and 2; place 3 has a lone '.', which is an empty list.
    const Ints seen[] = {{1}, {1, 2}, {2}, {}, {1, 2}};
    for (int q = 0; q < 5; ++q) {
        EXPECT_EQ(m.places[q].name, "p" + std::to_string(q));
        EXPECT_EQ(m.places[q].marked, marked[q]);
        EXPECT_EQ(a.labels[q], seen[q]);
    }
    ASSERT_EQ(int(m.roots.size()), 3);
    // The root of a formula is its last row, because children have to be read before the rows that
    // name them: CTLK1 lists p2 first and EX second, so EX is the root.
    EXPECT_EQ(m.roots[0]->op, "EX");
    EXPECT_EQ(m.roots[0]->right->op, "p2");     // its own node 1, not p0
    // A child number of 0 becomes a null pointer. An operator with one operand keeps it on the
    // right and leaves the left empty.
    EXPECT_EQ(m.roots[0]->left, nullptr);
    EXPECT_EQ(m.roots[1]->op, "Rarrow");
    EXPECT_EQ(m.roots[1]->left->op, "p0");
    EXPECT_EQ(m.roots[1]->right->op, "Ka1");
    // Compares pointers, not text: rows 2 and 3 of CTLK2 both name node 1, and both must lead to
    // the same node object. A formula is therefore a graph with shared nodes, not strictly a tree.
    EXPECT_EQ(m.roots[1]->right->right, m.roots[1]->left);
    EXPECT_EQ(m.roots[2]->op, "EA");
    EXPECT_EQ(m.roots[2]->right->op, "p3");
    // The group is read from the list after the last '@', apart from a.all, which comes from the
    // list before the places.
    EXPECT_EQ(a.group, (Ints{1, 2}));
}

// One convention each; the check looks at the tables the text leaves.
struct ConventionCase {
    const char* name;
    const char* text;
    // A plain function pointer, so the lambdas below capture nothing and see only the Read they
    // are given.
    void (*check)(const Read& r);
};

const ConventionCase kConventions[] = {
    {"no transitions, no places", "postset @ label @",
     [](const Read& r) {
         EXPECT_EQ(r.m.transitionCount(), 0);
         EXPECT_EQ(r.m.placeCount(), 0);
         EXPECT_EQ(int(r.m.roots.size()), 0);
     }},
    {"lists without blanks, empty list",
     "postset t1 0,1.2. t3 . 2. @ label 0 a 0 . 1 b 0 . 2 c 1 . @",
     [](const Read& r) {
         // A '.' closes a list even with no blank after it: in "0,1.2." the pre list ends after 1
         // and the post list starts at 2. A '.' on its own, as in t3, is an empty list.
         EXPECT_EQ(r.m.transitions[0].pre, (Ints{0, 1}));
         EXPECT_EQ(r.m.transitions[0].post, (Ints{2}));
         EXPECT_EQ(r.m.transitions[1].pre, Ints{});
         EXPECT_EQ(r.m.transitions[1].post, (Ints{2}));
     }},
    {"blanks around separators", "postset t 0 , 1 . 1 ; 0 . @ label "
                                 "0 a 1 . 1 b 0 . @",
     [](const Read& r) {
         // Both ',' and ';' separate numbers, with or without blanks around them. The numbers stay
         // in the order read, so "1 ; 0 ." gives 1 then 0, unsorted.
         EXPECT_EQ(r.m.transitions[0].pre, (Ints{0, 1}));
         EXPECT_EQ(r.m.transitions[0].post, (Ints{1, 0}));
     }},
    {"place rows in any order", "postset @ label 2 c 1 . 0 a 0 . 1 b 0 . @",
     [](const Read& r) {
         // Rows arrive as 2, 0, 1, but each is stored under its own number, and its marked flag
         // goes with it.
         EXPECT_EQ(r.m.places[0].name, "a");
         EXPECT_EQ(r.m.places[1].name, "b");
         EXPECT_EQ(r.m.places[2].name, "c");
         EXPECT_TRUE(r.m.places[2].marked);
     }},
    {"'A' label without a list of all agents",
     "postset @ label 0 a 1 A @ x latter_formula 1 pa 0 0 2 Ka1 0 1 @ A a3.",
     [](const Read& r) {
         // With no list before the places, the label A stands for no agents. The group a3 after
         // the formulas does not fill it in later.
         EXPECT_EQ(r.a.labels[0], Ints{});
         EXPECT_EQ(r.a.group, (Ints{3}));
     }},
    {"a header word of 26 characters ends in the keyword",
     "transitions_preset_postset t 0. 0. @ label 0 a 1 . @",
     [](const Read& r) { EXPECT_EQ(r.m.transitionCount(), 1); }},
    {"a header word with the keyword after 20 characters is not it",
     "transitions_preset_xpostset postset @ label @",
     [](const Read& r) { EXPECT_EQ(r.m.transitionCount(), 0); }},
    {"the first header begins with the keyword",
     "postset @ label 0 p0 1 . @\nlatter_formula 1 p0 0 0 @",
     [](const Read& r) {
         // This ASSERT leaves only the lambda, which is enough to keep the next line from indexing
         // an empty vector.
         ASSERT_EQ(int(r.m.roots.size()), 1);
         EXPECT_EQ(r.m.roots[0]->op, "p0");
     }},
    {"end of file where the formulas would begin",
     "postset @ label 0 a 1 . @",
     [](const Read& r) { EXPECT_EQ(int(r.m.roots.size()), 0); }},
    {"no group after the formulas; the rest is not read",
     "postset @ label 0 pa 1 . @ F latter_formula 1 pa 0 0 @ B garbage 9",
     [](const Read& r) { EXPECT_EQ(r.a.group, Ints{}); }},
    {"indices of an earlier formula are reused",
     "postset @ label 0 pa 1 . @ F latter_formula 1 pa 0 0 2 EX 0 1 # "
     "G latter_formula 1 pb 0 0 2 AX 0 1 3 and 2 2 @",
     [](const Read& r) {
         // The second formula uses numbers 1 and 2 again. The first must keep its own nodes, so
         // its EX still leads to pa and not to pb.
         EXPECT_EQ(r.m.roots[0]->right->op, "pa");
         EXPECT_EQ(r.m.roots[1]->left->op, "AX");
         EXPECT_EQ(r.m.roots[1]->left->right->op, "pb");
     }},
};

TEST(ReadLabelled, Conventions) {
    for (const ConventionCase& c : kConventions) {
        SCOPED_TRACE(c.name);
        Read r(c.text);
        // A refused text ends the whole test, so the conventions after it are not tried; the trace
        // above names the one that failed.
        ASSERT_TRUE(r.accepted) << r.err.str();
        c.check(r);
    }
}

// A net that reads, written so that each refusal below changes one thing.
std::string net(const std::string& transitions, const std::string& places,
                const std::string& formulas) {
    return "T postset\n" + transitions + "@\nP label\n" + places + "@\n" +
           formulas;
}
// Needs places 0 and 1. Cases that replace the place rows therefore mostly pass no transitions, so
// that a missing place 1 is not what gets refused.
const char* const kRows = "t0 0. 1.\n";
const char* const kPlaces = "0 p0 1 a1.\n1 p1 0 .\n";
const char* const kFormula = "F latter_formula\n1 p0 0 0\n@\n";

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

// Builds head, then a1 to an parted by commas, then '.' and tail: n = 3 gives "a1,a2,a3.". n must
// be at least 1, as the closing '.' comes with the last agent.
std::string many(const char* head, int n, const char* tail) {
    std::string s = head;
    for (int i = 1; i <= n; ++i)
        s += "a" + std::to_string(i) + (i < n ? "," : ".");
    return s + tail;
}

// One malformed text and the message it must bring. The text is a std::string because most cases
// assemble it with net(); error leaves out the program name and the newline, which the test adds.
struct Refusal {
    const char* name;
    std::string text;
    const char* error;
};

const Refusal kRefusals[] = {
    {"no transition keyword", "T preset\nt0 0. 1.\n",
     "net:2: missing keyword \"postset\""},
    {"no '@' after the transitions", "T postset\nt0 0. 1.\n",
     "net:2: transition rows have no closing '@'"},
    {"transition name too long", net("transit1 0. 1.\n", kPlaces, kFormula),
     "net:2: transition name \"transit1\" is longer than 7 characters"},
    {"unreadable place number", net("t0 x. 1.\n", kPlaces, kFormula),
     "net:2: expected a place number, found \"x.\""},
    {"blank as separator", net("t0 0 1.\n", kPlaces, kFormula),
     "net:2: pre list of transition t0: expected a separator or '.' "
     "after 0, found '1'"},
    {"list without its '.'", "T postset\nt0 0,1",
     "net:2: pre list of transition t0 has no closing '.'"},
    {"40 input places", net("t0 " + repeat("0,", 39) + "0. 1.\n", kPlaces,
                            kFormula),
     "net:2: pre list of transition t0 has more than 39 places"},
    {"number too large", net("t0 99999999999. 1.\n", kPlaces, kFormula),
     "net:2: a place number is too large: \"9999999999...\""},
    {"output place not in the net", net(kRows, "0 p0 1 .\n", kFormula),
     "net:2: post list of transition t0: place 1 is not a place of the "
     "net (0..0)"},
    {"negative input place", net("t0 -1. 1.\n", kPlaces, kFormula),
     "net:2: pre list of transition t0: place -1 is not a place of the "
     "net (0..1)"},
    {"no place keyword", "T postset\n@\nP labels\n",
     "net:3: missing keyword \"label\""},
    {"place number beyond the capacity",
     net("", "40000 p0 1 .\n", kFormula),
     "net:4: place number 40000 is outside 0..39999"},
    {"place number given twice", net("", "0 p0 1 .\n0 p1 0 .\n", kFormula),
     "net:5: place number 0 is given a second row"},
    {"gap in the place numbers", net("", "0 p0 1 .\n2 p2 0 .\n", kFormula),
     "net:5: place 1 has no row: places must be numbered 0..1 without gaps"},
    {"place name too long", net("", "0 places 1 .\n", kFormula),
     "net:4: place name \"places\" is longer than 5 characters"},
    {"marked flag 2", net("", "0 p0 2 .\n", kFormula),
     "net:4: a marked flag must be 0 or 1, found 2"},
    {"agent 0", net("", "0 p0 1 a0.\n", kFormula),
     "net:4: label list of place p0: agent number 0 is not positive"},
    {"agent number without its letter", net("", "0 p0 1 1,2.\n", kFormula),
     "net:4: label list of place p0: expected a letter before the agent "
     "number, found '1'"},
    {"2000 agents", net("", many("0 p0 1 ", 2000, "\n"), kFormula),
     "net:4: label list of place p0 has more than 1999 agents"},
    {"label column missing at the end", "T postset\n@\nP label\n0 p0 1",
     "net:4: place p0 has no label column"},
    {"no '@' after the places", "T postset\n@\nP label\n0 p0 1 .\n",
     "net:4: place rows have no closing '@'"},
    {"agents list of all agents bad", "T postset\n@\nA a-1.\n",
     "net:3: list of all agents: agent number -1 is not positive"},
    {"no formula keyword", net("", kPlaces, "F\n1 p0 0 0\n@\n"),
     "net:9: missing keyword \"latter_formula\""},
    {"node number 0", net("", kPlaces, "F latter_formula\n0 p0 0 0\n@\n"),
     "net:8: node number 0 is outside 1..7999"},
    {"node number 8000",
     net("", kPlaces, "F latter_formula\n8000 p0 0 0\n@\n"),
     "net:8: node number 8000 is outside 1..7999"},
    {"node text too long",
     net("", kPlaces, "F latter_formula\n1 p0p0p0p0 0 0\n@\n"),
     "net:8: node text \"p0p0p0p0\" is longer than 7 characters"},
    {"a node its own child",
     net("", kPlaces, "F latter_formula\n1 p0 0 0\n1 not 0 1\n@\n"),
     "net:9: node 1 names itself as its right child"},
    {"a child not read yet",
     net("", kPlaces, "F latter_formula\n1 not 0 2\n2 p0 0 0\n@\n"),
     "net:8: right child 2 of node 1 names no node read before it"},
    {"a child beyond the table",
     net("", kPlaces, "F latter_formula\n1 not 9000 0\n@\n"),
     "net:8: left child 9000 of node 1 is outside 0..7999"},
    {"a formula without rows", net("", kPlaces, "F latter_formula\n@\n"),
     "net:8: formula 1 has no node rows"},
    {"'#' with no formula after it",
     net("", kPlaces, "F latter_formula\n1 p0 0 0\n#\n"),
     "net:9: missing keyword \"latter_formula\""},
    {"formula rows at the end of the file",
     net("", kPlaces, "F latter_formula\n1 p0 0 0\n"),
     "net:8: formula 1 has no closing '#' or '@'"},
    {"four formulas",
     net("", kPlaces, repeat("F latter_formula 1 p0 0 0 #\n", 3) +
                          "F latter_formula 1 p0 0 0 @\n"),
     "net:9: more than 3 formulas"},
    {"8000 rows in one formula",
     net("", kPlaces, "F latter_formula\n" + repeat("1 p0 0 0\n", 7999) +
                          "1 p0 0 0\n@\n"),
     "net:8007: formula 1 has more than 7999 node rows"},
    {"bad agent group", net("", kPlaces, kFormula + std::string("A b1 c2.")),
     "net:10: agent group: expected a letter before the agent number, "
     "found '2'"},
    {"missing right operand",
     net("", kPlaces, "F latter_formula\n1 p0 0 0\n2 EX 1 0\n@\n"),
     "net:9: formula 1 node 2: \"EX\" has no right operand"},
    {"missing left operand of until",
     net("", kPlaces, "F latter_formula\n1 p0 0 0\n2 EU 0 1\n@\n"),
     "net:9: formula 1 node 2: \"EU\" has no left operand"},
    {"missing operand of the always rule",
     net("", kPlaces, "F latter_formula\n1 p0 0 0\n2 AG 1 0\n@\n"),
     "net:9: formula 1 node 2: \"AG\" has no right operand"},
    {"AND chain node without a left operand",
     net("", kPlaces,
         "F latter_formula\n1 p0 0 0\n2 x 0 0\n3 AND 1 2\n@\n"),
     "net:9: formula 1 node 2: a node of the AND chain of node 3 has no "
     "left operand"},
    {"K without an agent",
     net("", kPlaces, "F latter_formula\n1 p0 0 0\n2 Ka 0 1\n@\n"),
     "net:9: formula 1 node 2: \"Ka\" names no agent"},
    {"a later formula misses an operand",
     net("", kPlaces, "F latter_formula\n1 p0 0 0 #\n"
                      "G latter_formula\n1 p1 0 0\n2 not 0 0\n@\n"),
     "net:11: formula 2 node 2: \"not\" has no right operand"},
};

TEST(ReadLabelled, Refusals) {
    // One checker takes all the texts in turn, so whatever a refused text leaves in it must not
    // alter the message for the next.
    LabelledChecker checker;
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.name);
        // The whole output is compared, so an extra message fails the case just as a wrong one
        // does.
        EXPECT_EQ(refusalOf(checker, c.text),
                  std::string("ctlkcheck: ") + c.error + "\n");
    }
}

// Rows that no root reaches are not the evaluator's business.
TEST(ReadLabelled, UnreachedRowsAreNotChecked) {
    LabelledChecker checker;
    // Row 2 is the last and so the root. Row 1 is an EX without its right operand, which would be
    // refused if the root led to it; here nothing names it.
    EXPECT_EQ(refusalOf(checker,
                        net("", kPlaces,
                            "F latter_formula\n1 EX 0 0\n2 p0 0 0\n@\n")),
              "");
}

}  // namespace
