// The reader: the tables it fills, and one refusal per kind of bad input.
#include "net.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace std::string_literals;

// Copies the list into a vector so that EXPECT_EQ can compare it whole with an expected one.
// Length and order both count: {2, 0} and {0, 2} are different lists.
std::vector<int> listOf(const ShortList<int>& list) {
    return std::vector<int>(list.begin(), list.end());
}

std::string fileText(const std::string& name) {
    std::ifstream in(std::string(CASES_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// the example KELMO of the whole-run cases, four transitions and three
// formulas
TEST(Read, ExampleKelmo) {
    Net net;
    std::string err;
    // An assertion, not an expectation: the checks below index into the tables, so the test must
    // stop here when the load fails, with the reader's own message as the explanation.
    ASSERT_TRUE(load(fileText("kelmo.net"), net, &err)) << err;

    // The fields stand in the order of a transition row in the text: name, pre list, post list,
    // delay, priority, flag.
    struct Row {
        const char* name;
        std::vector<int> pre, post;
        int delay;
        // The priorities 1, 0.5 and 2.5 have exact binary forms, so they can be compared with
        // plain equality. A value such as 0.1 would need a literal of the same type to match.
        float priority;
        bool suspendable;
    };
    const Row rows[] = {
        {"t0", {0}, {1, 2}, 2, 1.0f, false},
        {"t1", {1}, {3}, 3, 0.5f, true},
        {"t2", {2, 3}, {0}, 1, 2.5f, false},
        {"t3", {3}, {}, 4, 1.0f, false},
    };
    // The loop below indexes four entries, so a wrong count has to end the test here.
    ASSERT_EQ(net.transitions.size(), 4u);
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(rows[t].name);
        const Transition& tr = net.transitions[t];
        EXPECT_EQ(tr.name, rows[t].name);
        EXPECT_EQ(listOf(tr.pre), rows[t].pre);
        EXPECT_EQ(listOf(tr.post), rows[t].post);
        EXPECT_EQ(tr.delay, rows[t].delay);
        EXPECT_EQ(tr.priority, rows[t].priority);
        EXPECT_EQ(tr.suspendable, rows[t].suspendable);
    }

    // The position in this array is the place number that the pre and post lists refer to. The
    // name is separate from it: place 2 is called c2.
    const char* names[] = {"p0", "p1", "c2", "p3"};
    ASSERT_EQ(net.places.size(), 4u);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(net.places[p].name, names[p]);
        EXPECT_EQ(net.places[p].tokens, p == 0 ? 1 : 0);
    }

    ASSERT_EQ(net.formulas.size(), 3u);
    // Nodes are stored under their own numbers, counted from 1, so root() can index nodes
    // directly. The first formula has its operand at 1 and its root at 2.
    EXPECT_EQ(net.formulas[0].root(), 2);
    EXPECT_EQ(net.formulas[1].root(), 4);
    EXPECT_EQ(net.formulas[2].root(), 5);
    const Node& ef = net.formulas[0].nodes[2];
    EXPECT_EQ(ef.op, "EF");
    EXPECT_EQ(ef.cmp, "<=");
    EXPECT_EQ(ef.bound, 10);
    // A child number of 0 means that there is no operand. EF takes just a right one, here node 1,
    // whose op is the place name p3 itself.
    EXPECT_EQ(ef.left, 0);
    EXPECT_EQ(ef.right, 1);
    EXPECT_EQ(net.formulas[0].nodes[1].op, "p3");
    const Node& ag = net.formulas[1].nodes[4];
    EXPECT_EQ(ag.op, "AG");
    EXPECT_EQ(ag.right, 3);
    EXPECT_EQ(net.formulas[1].nodes[3].op, "or");
    // Both operands have lower numbers than the "or" that uses them. Refusals holds the rule
    // behind this: a child must have been read before its parent.
    EXPECT_EQ(net.formulas[1].nodes[3].left, 1);
    EXPECT_EQ(net.formulas[1].nodes[3].right, 2);
    const Node& eu = net.formulas[2].nodes[5];
    EXPECT_EQ(eu.op, "EU");
    EXPECT_EQ(eu.cmp, "<=");
    // A bound of -1 is stored as read. It marks the parameter x: parameterNode in verify.cc looks
    // for this value, and the search then replaces it in a copy of the formula. A bound of -2 is
    // refused.
    EXPECT_EQ(eu.bound, -1);
    EXPECT_EQ(eu.left, 3);
    EXPECT_EQ(eu.right, 4);
}

TEST(Read, TokenRules) {
    // separators with white space around them, '@' glued to the next header,
    // rows in any order with the later row of a place kept, one formula; a
    // sign after a priority starts the flag
    Net net;
    // In the first row the pre list is "0 , 1 ." and the post list "2 , 0 .", followed by delay 0,
    // priority -1.5 and flag 1. In the second both lists are a bare '.', the delay is 7, and
    // "2.+0@" splits into priority 2, flag +0 and the '@' that closes the section.
    ASSERT_TRUE(load("T: is_suspend\n"
                     "t0 0 ,\n 1 . 2 ,  0 . 0 -1.5 1\n"
                     "t1 . . 7 2.+0@P: tokens\n"
                     "2 p2 0\n0 p0 3\n1 px 1\n1 p1 0\n2 c2 32767\n@\n"
                     "F: latter_formula\n1 0 0 true 0 0 @",
                     net));
    EXPECT_EQ(listOf(net.transitions[0].pre), (std::vector<int>{0, 1}));
    // The list keeps the order of the text and is not sorted.
    EXPECT_EQ(listOf(net.transitions[0].post), (std::vector<int>{2, 0}));
    EXPECT_EQ(net.transitions[0].priority, -1.5f);
    EXPECT_TRUE(net.transitions[0].suspendable);
    EXPECT_EQ(listOf(net.transitions[1].pre), std::vector<int>{});
    EXPECT_EQ(net.transitions[1].priority, 2.0f);
    EXPECT_FALSE(net.transitions[1].suspendable);
    // Place 1 has two rows, "1 px 1" and then "1 p1 0". The second replaces both name and tokens;
    // nothing is added up.
    EXPECT_EQ(net.places[1].name, "p1");
    EXPECT_EQ(net.places[1].tokens, 0);
    // 32767 is the highest count accepted; Refusals has 32768 turned down.
    EXPECT_EQ(net.places[2].tokens, 32767);
    ASSERT_EQ(net.formulas.size(), 1u);
    EXPECT_EQ(net.formulas[0].nodes[1].op, "true");

    // a list of 30 items fills every entry
    std::string items, rows;
    // Builds the pre list "0,1,...,29." together with the 30 place rows it needs, since a list may
    // name just the places of its own net. The last item takes '.' in place of a comma, which
    // closes the list. Refusals has the list with one item more.
    for (int p = 0; p < 30; ++p) {
        items += std::to_string(p) + (p < 29 ? "," : ".");
        rows += std::to_string(p) + " p" + std::to_string(p) + " 0\n";
    }
    // The headers have no free text before their keywords here, which the reader accepts too. The
    // net still holds the tables of the previous load.
    ASSERT_TRUE(load("is_suspend\nt0 " + items + " . 1 1 0\n@\ntokens\n" +
                         rows + "@\nlatter_formula\n1 0 0 p1 0 0\n@",
                     net));
    EXPECT_EQ(net.transitions[0].pre.size(), 30);
    EXPECT_EQ(net.transitions[0].pre[29], 29);

    // 30 transition rows end the section, with or without an '@'; a 31st row
    // is skipped with the place header
    std::string thirty;
    // Both lists are empty because the texts below define place 0 alone.
    for (int t = 0; t < 30; ++t)
        thirty += "t" + std::to_string(t) + " . . 1 1 0\n";
    for (const char* after : {"", "@\n", "t30 0. 0. 1 1 0\n@\n"}) {
        SCOPED_TRACE(after);
        // The same net is filled three times and must hold 30 transitions after each load, so load
        // has to replace the old tables and not append to them.
        ASSERT_TRUE(load("is_suspend\n" + thirty + after +
                             "tokens\n0 p0 1\n@\nlatter_formula\n"
                             "1 0 0 p0 0 0\n@",
                         net));
        EXPECT_EQ(net.transitions.size(), 30u);
        // Had the extra row t30 been stored over the last entry, the size would still be 30; the
        // name tells the two apart.
        EXPECT_EQ(net.transitions[29].name, "t29");
        EXPECT_EQ(net.places[0].name, "p0");
    }
}

// One defect per text; the expected line names the offending token's line.
struct Refusal {
    const char* name;
    std::string text;
    // More than a number: the line, a colon, a blank and the message, without the newline that
    // ends it.
    std::string line;
};

// The cases below are joined from these pieces, and their expected line numbers count the newlines
// in them. One more newline in T0, for instance, moves every error reported from a later piece
// down by one.
const std::string T = "T: is_suspend\n";               // line 1
const std::string T0 = "t0 0. 1. 2 1 0\n@\n";           // lines 2, 3
// Two places, which is why the messages about bad list items give the range as 0..1.
const std::string P = "P: tokens\n0 p0 1\n1 p1 0\n@\n";  // lines 4 to 7
const std::string F = "F: latter_formula\n";            // line 8
const std::string F1 = "1 0 0 p1 0 0\n";                // line 9
const std::string F2 = "2 <= 5 EF 0 1\n@\n";            // lines 10, 11
// Has to stay below P, F, F1 and F2: strings at namespace scope are built in the order of their
// definitions, and this one copies the other four.
const std::string PF = P + F + F1 + F2;                 // after the T rows
const std::string GOOD = T + T0 + PF;

void expectRefusals(const std::vector<Refusal>& refusals) {
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Each case gets a fresh net and message, so that one refusal cannot colour the next.
        Net net;
        std::string err;
        EXPECT_FALSE(load(r.text, net, &err));
        // Compares the whole message with its prefix and final newline, so a second complaint
        // after the first would fail the case as well.
        EXPECT_EQ(err, "tctlcheck: case.net:" + r.line + "\n");
    }
}

TEST(Read, Refusals) {
    expectRefusals({
        {"empty file", "", "1: missing keyword \"is_suspend\""},
        {"keyword with colon", "T: is_suspend:\n" + T0 + PF,
         "11: missing keyword \"is_suspend\""},
        {"no place header", T + T0, "3: missing keyword \"tokens\""},
        {"no formula", T + T0 + P, "7: missing keyword \"latter_formula\""},
        {"end of file after blank lines", T + "t0 0. 1. 2 1 0\n\n  \n\t\n",
         "2: transition rows have no closing '@'"},
        {"long transition name", T + "t01234 0. 1. 2 1 0\n@\n" + PF,
         "2: transition name \"t01234\" is longer than 5 characters"},
        {"list item not a number", T + "t0 x. 1. 2 1 0\n@\n" + PF,
         "2: expected a place number, found \"x.\""},
        {"list item past the places", T + "t0 30. 1. 2 1 0\n@\n" + PF,
         "2: pre list of transition t0: place 30 is not a place of the net "
         "(0..1)"},
        {"negative list item", T + "t0 0. -1. 2 1 0\n@\n" + PF,
         "2: post list of transition t0: place -1 is not a place of the net "
         "(0..1)"},
        {"list item not in this net", T + "t0 0. 1,\n2. 2 1 0\n@\n" + PF,
         "3: post list of transition t0: place 2 is not a place of the net "
         "(0..1)"},
        {"net without places", T + "t0 0. . 1 1 0\n@\nP: tokens\n@\n" + F +
         "1 0 0 true 0 0\n@\n", "2: pre list of transition t0: place 0 is "
         "not a place of the net (it has none)"},
        {"place listed twice", T + "t0 0. 1,1. 2 1 0\n@\n" + PF,
         "2: post list of transition t0: place 1 is listed twice"},
        {"blank as separator", T + "t0 0 1. 1. 2 1 0\n@\n" + PF,
         "2: pre list of transition t0: expected a separator or '.' after 0, "
         "found '1'"},
        {"minus as separator", T + "t0 0-1. 1. 2 1 0\n@\n" + PF,
         "2: pre list of transition t0: expected a separator or '.' after 0, "
         "found '-'"},
        {"plus as separator", T + "t0 0+1. 1. 2 1 0\n@\n" + PF,
         "2: pre list of transition t0: expected a separator or '.' after 0, "
         "found '+'"},
        {"blank and minus", T + "t0 0. 1 -0. 2 1 0\n@\n" + PF,
         "2: post list of transition t0: expected a separator or '.' after 1, "
         "found '-'"},
        {"plus on the next line", T + "t0 0\n+1. 1. 2 1 0\n@\n" + PF,
         "3: pre list of transition t0: expected a separator or '.' after 0, "
         "found '+'"},
        {"31st list item", T + "t0 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,"
         "17,18,19,20,21,22,23,24,25,26,27,28,29,\n1. . 2 1 0\n@\n" + PF,
         "3: pre list of transition t0 has more than 30 places"},
        {"list cut by the end of file", T + "t0 0,1\n\n",
         "2: pre list of transition t0 has no closing '.'"},
        {"list cut after a separator", T + "t0 0,",
         "2: pre list of transition t0 has no closing '.'"},
        {"list never begun", T + "t0 0.\n",
         "2: post list of transition t0 has no closing '.'"},
        {"delay not a number", T + "t0 0. 1. x 1 0\n@\n" + PF,
         "2: expected the delay of transition t0, found \"x\""},
        {"negative delay", T + "t0 0. 1. -2 1 0\n@\n" + PF,
         "2: delay -2 of transition t0 is negative"},
        {"delay past 32 bits", T + "t0 0. 1. 3000000000 1 0\n@\n" + PF,
         "2: the delay of transition t0 is too large: \"3000000000...\""},
        {"priority not a real", T + "t0 0. 1. 2 high 0\n@\n" + PF,
         "2: expected the priority of transition t0, found \"high\""},
        {"priority with an exponent", T + "t0 0. 1. 2 1e2 0\n@\n" + PF,
         "2: expected the priority of transition t0, found \"1e2\""},
        {"priority with two points", T + "t0 0. 1. 2 1.5.0 0\n@\n" + PF,
         "2: expected the priority of transition t0, found \"1.5.0\""},
        {"priority past a float", T + "t0 0. 1. 2 1" + std::string(40, '0') +
         " 0\n@\n" + PF, "2: the priority of transition t0 is beyond the "
         "range of a float: \"1" + std::string(31, '0') + "...\""},
        {"flag 2", T + "t0 0. 1. 2 1 2\n@\n" + PF,
         "2: the is_suspend flag of transition t0 must be 0 or 1, found 2"},
        {"no '@' after the transitions", T + "t0 0. 1. 2 1 0\n",
         "2: transition rows have no closing '@'"},
        {"place number 30", T + T0 + "P: tokens\n30 p0 1\n@\n" + F + F1 + F2,
         "5: place number 30 is outside 0..29"},
        {"long place name", T + T0 + "P: tokens\n0 place0 1\n1 p1 0\n@\n" + F +
         F1 + F2, "5: place name \"place0\" is longer than 5 characters"},
        {"negative tokens", T + T0 + "P: tokens\n0 p0 -1\n1 p1 0\n@\n" + F +
         F1 + F2, "5: token count -1 of place p0 is outside 0..32767"},
        {"tokens past a short", T + T0 + "P: tokens\n0 p0 32768\n1 p1 0\n@\n" +
         F + F1 + F2, "5: token count 32768 of place p0 is outside 0..32767"},
        {"gap in the places",
         T + T0 + "P: tokens\n0 p0 1\n1 p1 0\n3 p3 0\n@\n" + F + F1 + F2,
         "7: place 2 has no row: places must be numbered 0..2 "
         "without gaps"},
        {"no '@' after the places", T + T0 + "P: tokens\n0 p0 1\n",
         "5: place rows have no closing '@'"},
        {"node number 0", T + T0 + P + F + "0 0 0 p1 0 0\n" + F2,
         "9: node number 0 is outside 1..99"},
        {"node number 100", T + T0 + P + F + "100 0 0 p1 0 0\n" + F2,
         "9: node number 100 is outside 1..99"},
        {"node number twice", T + T0 + P + F + F1 + "1 0 0 p0 0 0\n" + F2,
         "10: node number 1 is used twice in formula 1"},
        {"bad cmp", T + T0 + P + F + F1 + "2 =< 5 EF 0 1\n@\n",
         "10: cmp \"=<\" of node 2 is not one of 0, <, <=, >, >="},
        {"bound below -1", T + T0 + P + F + F1 + "2 <= -2 EF 0 1\n@\n",
         "10: bound -2 of node 2 is below -1"},
        {"long operator", T + T0 + P + F + "1 0 0 p1234567 0 0\n" + F2,
         "9: operator \"p1234567\" is longer than 7 characters"},
        {"EX", T + T0 + P + F + F1 + "2 0 0 EX 0 1\n@\n",
         "10: unknown operator \"EX\""},
        {"place name of another letter", T + T0 + P + F + "1 0 0 q1 0 0\n" + F2,
         "9: unknown operator \"q1\""},
        {"timed AG", T + T0 + P + F + F1 + "2 <= 5 AG 0 1\n@\n",
         "10: cmp \"<=\" on \"AG\", which takes no time bound"},
        {"timed place", T + T0 + P + F + "1 < 3 p1 0 0\n" + F2,
         "9: cmp \"<\" on \"p1\", which takes no time bound"},
        {"child read later", T + T0 + P + F + F1 + "2 <= 5 EF 0 3\n@\n",
         "10: right child 3 of node 2 names no node read before it"},
        {"own child", T + T0 + P + F + F1 + "2 <= 5 EF 0 2\n@\n",
         "10: right child 2 of node 2 names no node read before it"},
        {"child past the nodes", T + T0 + P + F + F1 + "2 <= 5 EF 0 100\n@\n",
         "10: right child 100 of node 2 is outside 0..99"},
        {"no right operand", T + T0 + P + F + F1 + "2 <= 5 EF 1 0\n@\n",
         "10: formula 1 node 2: \"EF\" has no right operand"},
        {"no left operand", T + T0 + P + F + F1 + "2 0 0 and 0 1\n@\n",
         "10: formula 1 node 2: \"and\" has no left operand"},
        {"row over two lines", T + T0 + P + F + F1 + "2 0 0\nand 0\n1\n@\n",
         "10: formula 1 node 2: \"and\" has no left operand"},
        {"unreached node checked too", T + T0 + P + F + "1 0 0 EU 0 0\n"
         "2 0 0 p1 0 0\n@\n", "9: formula 1 node 1: \"EU\" has no left "
         "operand"},
        {"formula without rows", T + T0 + P + F + F1 + "2 0 0 true 0 0 #\n" +
         F + "@\n", "12: formula 2 has no node rows"},
        {"gap in the nodes", T + T0 + P + F + F1 + "3 <= 5 EF 0 1\n@\n",
         "10: formula 1 node 2 has no row: nodes must be numbered 1..3 "
         "without gaps"},
        {"node past the root", T + T0 + P + F + "2 0 0 p1 0 0\n"
         "1 0 0 p0 0 0\n@\n", "9: node number 2 is greater than the root's "
         "number 1"},
        {"fourth formula", T + T0 + P + F + F1 + "#\n" + F + F1 + "#\n" + F +
         F1 + "#\n" + F + F1 + "@\n", "16: more than 3 formulas"},
        {"no end of the formula", T + T0 + P + F + F1 + "\n\n",
         "9: formula 1 has no closing '#' or '@'"},
        {"row cut short", T + T0 + P + F + "1 0 0 p1",
         "9: expected the left child of node 1, found the end of the file"},
    });
    // every base piece together is sound
    Net net;
    // The cases above differ from this text by small changes, so loading it shows that the pieces
    // they share are not what gets refused.
    EXPECT_TRUE(load(GOOD, net));
}

// Bytes that must not reach a verdict or a terminal.
TEST(Read, Bytes) {
    // Literals with a NUL need the s suffix; without it the conversion to a string would end at
    // the NUL and the case would test a shorter text. A hex escape takes in all hex digits that
    // follow, so the character after \x1b or \x07 must not be one. The name with control bytes has
    // 10 raw bytes, already over the limit of 5; the escapes appear only in the message.
    expectRefusals({
        {"NUL in a name", T + "t\0 0. 1. 2 1 0\n@\n"s + PF,
         "2: the file holds a NUL byte"},
        {"NUL at the start of a row", T + "\0t0 0. 1. 2 1 0\n@\n"s + PF,
         "2: the file holds a NUL byte"},
        {"NUL in the free text", "T\0: is_suspend\n"s + T0 + PF,
         "1: the file holds a NUL byte"},
        {"NUL after the last section", GOOD + "notes\n\0"s,
         "13: the file holds a NUL byte"},
        {"NUL right after the last '@'", T + T0 + P + F + F1 +
         "2 <= 5 EF 0 1\n@\0"s, "11: the file holds a NUL byte"},
        {"control bytes escaped", T + "\x1b]0;pwned\x07 0. 1. 2 1 0\n@\n" + PF,
         "2: transition name \"\\x1b]0;pwned\\x07\" is longer than 5 "
         "characters"},
        {"high bytes escaped", T + T0 + P + F + "1 0 0 \xff\xfe 0 0\n" + F2,
         "9: unknown operator \"\\xff\\xfe\""},
        {"backslash in a token", T + "t0 0. 1. \\d 1 0\n@\n" + PF,
         "2: expected the delay of transition t0, found \"\\\\d\""},
        {"a token of 32 bytes in full", T + "t0 " + std::string(32, 'x') +
         " 1. 2 1 0\n@\n" + PF, "2: expected a place number, found \"" +
         std::string(32, 'x') + "\""},
        {"a longer token cut", T + "t0 " + std::string(33, 'x') +
         " 1. 2 1 0\n@\n" + PF, "2: expected a place number, found \"" +
         std::string(32, 'x') + "...\""},
    });
}

// A file or a word past its bound is refused as soon as it passes it.
TEST(Read, Sizes) {
    const std::string word1024(1024, 'w');
    Net net;
    // A word of exactly 1024 characters passes, even in free text before a keyword. The first case
    // below adds one character and is refused.
    EXPECT_TRUE(load("T: " + word1024 + " is_suspend\n" + T0 + PF, net));
    // exactly the bound, blanks after the last section included
    std::string full = GOOD + std::string(MAX_FILE_BYTES - GOOD.size(), ' ');
    EXPECT_TRUE(load(full, net));

    // The message shows the first 32 characters of the word and then dots, so the three cases
    // share it whatever the word's full length.
    const std::string cut = "a word is longer than 1024 characters: \"" +
                            std::string(32, 'w') + "...\"";
    expectRefusals({
        {"long header word", "T: " + word1024 + "w is_suspend\n" + T0 + PF,
         "1: " + cut},
        {"long word on line 4", T + T0 + word1024 + "w\n" + PF, "4: " + cut},
        {"long name", T + word1024 + "www 0. 1. 2 1 0\n@\n" + PF, "2: " + cut},
        {"one byte past the bound", full + " ",
         "12: the file is larger than 1048576 bytes"},
        {"free text without end", "T:" + std::string(MAX_FILE_BYTES, '\n'),
         "1048575: the file is larger than 1048576 bytes"},
        {"text after the last section", GOOD + "\nnotes" +
         std::string(MAX_FILE_BYTES, 'n'),
         "13: the file is larger than 1048576 bytes"},
    });
}

struct ShownCase {
    const char* name;
    std::string text;
    // Tells shown that the text continues beyond what it was given, so the dots are added even
    // when the text is short: "2147483648" becomes "2147483648...".
    bool more;
    std::string shown;
};

TEST(Read, Shown) {
    // A newline appears as \x0a and a backslash is doubled, so an escape in the output cannot be
    // mistaken for the same characters in the input. In the last case the 33rd byte is an escape
    // character; it falls to the cut and leaves only the dots.
    const ShownCase cases[] = {
        {"printable", "p0 <= x", false, "p0 <= x"},
        {"control bytes", "\x1b[2J\x7f\n\t", false, "\\x1b[2J\\x7f\\x0a\\x09"},
        {"NUL", "a\0b"s, false, "a\\x00b"},
        {"high bytes", "\x80\xff", false, "\\x80\\xff"},
        {"backslash", "a\\b", false, "a\\\\b"},
        {"32 bytes", std::string(32, 'a'), false, std::string(32, 'a')},
        {"33 bytes", std::string(33, 'a'), false, std::string(32, 'a') + "..."},
        {"goes on", "2147483648", true, "2147483648..."},
        {"escapes after the cut", std::string(32, 'a') + "\x1b", false,
         std::string(32, 'a') + "..."},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.text, c.more), c.shown);
    }
    EXPECT_EQ(quote("x."), "\"x.\"");
    // The third argument is the length limit, 32 when left out as the cases above show. With npos,
    // 40 characters come back whole and without dots.
    EXPECT_EQ(shown(std::string(40, 'a'), false, std::string::npos),
              std::string(40, 'a'));
}

} // namespace
