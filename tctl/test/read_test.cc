// The reader: the tables it fills, and one refusal per kind of bad input.
#include "net.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::vector<int> listOf(const short* list)
{
    std::vector<int> out;
    for (int k = 0; k < LIST_LEN && list[k] != -1; ++k)
        out.push_back(list[k]);
    return out;
}

std::string fileText(const std::string& name)
{
    std::ifstream in(std::string(CASES_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// the example KELMO of the whole-run cases, four transitions and three formulas
TEST(Read, ExampleKelmo)
{
    std::string err;
    ASSERT_TRUE(load(fileText("kelmo.net"), &err)) << err;

    struct Row { const char* name; std::vector<int> pre, post; int delay;
                 float priority; bool is_suspend; };
    const Row rows[] = {
        {"t0", {0}, {1, 2}, 2, 1.0f, false},
        {"t1", {1}, {3}, 3, 0.5f, true},
        {"t2", {2, 3}, {0}, 1, 2.5f, false},
        {"t3", {3}, {}, 4, 1.0f, false},
    };
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(rows[t].name);
        EXPECT_STREQ(transitions[t].name, rows[t].name);
        EXPECT_EQ(listOf(transitions[t].pre), rows[t].pre);
        EXPECT_EQ(listOf(transitions[t].post), rows[t].post);
        EXPECT_EQ(transitions[t].delay, rows[t].delay);
        EXPECT_EQ(transitions[t].priority, rows[t].priority);
        EXPECT_EQ(transitions[t].is_suspend, rows[t].is_suspend);
    }
    EXPECT_STREQ(transitions[4].name, "");
    EXPECT_EQ(transitions[4].pre[0], -1);

    const char* names[] = {"p0", "p1", "c2", "p3"};
    for (int p = 0; p < 4; ++p) {
        EXPECT_STREQ(places[p].name, names[p]);
        EXPECT_EQ(places[p].tokens, p == 0 ? 1 : 0);
    }
    EXPECT_STREQ(places[4].name, "");

    EXPECT_EQ(formulaCount, 3);
    EXPECT_EQ(rootIndex[0], 2);
    EXPECT_EQ(rootIndex[1], 4);
    EXPECT_EQ(rootIndex[2], 5);
    const formula* ef = formulaRoot[0];
    EXPECT_EQ(ef, formulaNodes[0][2]);
    EXPECT_STREQ(ef->op, "EF");
    EXPECT_STREQ(ef->cmp, "<=");
    EXPECT_EQ(ef->bound, 10);
    EXPECT_EQ(ef->left, nullptr);
    EXPECT_EQ(ef->right, formulaNodes[0][1]);
    EXPECT_STREQ(ef->right->op, "p3");
    const formula* ag = formulaRoot[1];
    EXPECT_STREQ(ag->op, "AG");
    EXPECT_STREQ(ag->right->op, "or");
    EXPECT_EQ(ag->right->left, formulaNodes[1][1]);
    EXPECT_EQ(ag->right->right, formulaNodes[1][2]);
    const formula* eu = formulaRoot[2];
    EXPECT_STREQ(eu->op, "EU");
    EXPECT_STREQ(eu->cmp, "<=");
    EXPECT_EQ(eu->bound, -1);
    EXPECT_EQ(eu->left, formulaNodes[2][3]);
    EXPECT_EQ(eu->right, formulaNodes[2][4]);
}

TEST(Read, TokenRules)
{
    // separators with white space around them, '@' glued to the next header,
    // rows in any order with the later row of a place kept, one formula
    ASSERT_TRUE(load("T: is_suspend\n"
                     "t0 0 ,\n 1 . 2 ,  0 . 0 -1.5 1\n"
                     "t1 . . 7 2. 0@P: tokens\n"
                     "2 p2 0\n0 p0 3\n1 px 1\n1 p1 0\n2 c2 32767\n@\n"
                     "F: latter_formula\n1 0 0 true 0 0 @"));
    EXPECT_EQ(listOf(transitions[0].pre), (std::vector<int>{0, 1}));
    EXPECT_EQ(listOf(transitions[0].post), (std::vector<int>{2, 0}));
    EXPECT_EQ(transitions[0].priority, -1.5f);
    EXPECT_TRUE(transitions[0].is_suspend);
    EXPECT_EQ(listOf(transitions[1].pre), std::vector<int>{});
    EXPECT_EQ(transitions[1].priority, 2.0f);
    EXPECT_STREQ(places[1].name, "p1");
    EXPECT_EQ(places[1].tokens, 0);
    EXPECT_EQ(places[2].tokens, 32767);
    EXPECT_EQ(formulaCount, 1);
    EXPECT_STREQ(formulaRoot[0]->op, "true");

    // a list of 30 items fills every entry and has no -1
    std::string items, rows;
    for (int p = 0; p < 30; ++p) {
        items += std::to_string(p) + (p < 29 ? "," : ".");
        rows += std::to_string(p) + " p" + std::to_string(p) + " 0\n";
    }
    ASSERT_TRUE(load("is_suspend\nt0 " + items + " . 1 1 0\n@\ntokens\n" +
                     rows + "@\nlatter_formula\n1 0 0 p1 0 0\n@"));
    EXPECT_EQ(listOf(transitions[0].pre).size(), 30u);
    EXPECT_EQ(transitions[0].pre[29], 29);

    // 30 transition rows end the section, with or without an '@'; a 31st row
    // is skipped with the place header
    std::string thirty;
    for (int t = 0; t < 30; ++t)
        thirty += "t" + std::to_string(t) + " . . 1 1 0\n";
    for (const char* after : {"", "@\n", "t30 0. 0. 1 1 0\n@\n"}) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(load("is_suspend\n" + thirty + after +
                         "tokens\n0 p0 1\n@\nlatter_formula\n1 0 0 p0 0 0\n@"));
        EXPECT_STREQ(transitions[29].name, "t29");
        EXPECT_STREQ(places[0].name, "p0");
    }
}

// One defect per text; the expected line names the offending token's line.
struct Refusal {
    const char* name;
    std::string text;
    std::string line;
};

const std::string T = "T: is_suspend\n";               // line 1
const std::string T0 = "t0 0. 1. 2 1 0\n@\n";           // lines 2, 3
const std::string P = "P: tokens\n0 p0 1\n1 p1 0\n@\n";  // lines 4 to 7
const std::string F = "F: latter_formula\n";            // line 8
const std::string F1 = "1 0 0 p1 0 0\n";                // line 9
const std::string F2 = "2 <= 5 EF 0 1\n@\n";            // lines 10, 11

const Refusal kRefusals[] = {
    {"empty file", "", "1: end of file before the keyword 'is_suspend'"},
    {"keyword with colon", "T: is_suspend:\n" + T0 + P + F + F1 + F2,
     "11: end of file before the keyword 'is_suspend'"},
    {"no place header", T + T0, "3: end of file before the keyword 'tokens'"},
    {"no formula", T + T0 + P,
     "7: end of file before the keyword 'latter_formula'"},
    {"long transition name", T + "t01234 0. 1. 2 1 0\n@\n" + P + F + F1 + F2,
     "2: transition name 't01234' is longer than 5 characters"},
    {"list item not a number", T + "t0 x. 1. 2 1 0\n@\n" + P + F + F1 + F2,
     "2: expected a place number in the pre list of transition 't0', "
     "found 'x.'"},
    {"list item past the places", T + "t0 30. 1. 2 1 0\n@\n" + P + F + F1 + F2,
     "2: pre list of transition 't0' names '30', not a place of the net"},
    {"negative list item", T + "t0 0. -1. 2 1 0\n@\n" + P + F + F1 + F2,
     "2: post list of transition 't0' names '-1', not a place of the net"},
    {"list item not in this net", T + "t0 0. 1,\n2. 2 1 0\n@\n" + P + F + F1 +
     F2, "3: post list of transition 't0' names '2', not a place of the net"},
    {"place listed twice", T + "t0 0. 1,1. 2 1 0\n@\n" + P + F + F1 + F2,
     "2: post list of transition 't0' names place '1' twice"},
    {"blank as separator", T + "t0 0 1. 1. 2 1 0\n@\n" + P + F + F1 + F2,
     "2: expected a separator such as ',' in the pre list of transition "
     "'t0', found digit '1'"},
    {"31st list item", T + "t0 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,"
     "18,19,20,21,22,23,24,25,26,27,28,29,1. . 2 1 0\n@\n" + P + F + F1 + F2,
     "2: pre list of transition 't0' has no '.' after its 30th item, "
     "found ','"},
    {"list cut by the end of file", T + "t0 0,1", "2: end of file in the pre "
     "list of transition 't0', before its '.'"},
    {"delay not a number", T + "t0 0. 1. x 1 0\n@\n" + P + F + F1 + F2,
     "2: expected the delay of transition 't0', found 'x'"},
    {"negative delay", T + "t0 0. 1. -2 1 0\n@\n" + P + F + F1 + F2,
     "2: delay '-2' of transition 't0' is negative"},
    {"delay past 32 bits", T + "t0 0. 1. 3000000000 1 0\n@\n" + P + F + F1 +
     F2, "2: delay '3000000000' of transition 't0' is outside 0..2147483647"},
    {"priority not a real", T + "t0 0. 1. 2 high 0\n@\n" + P + F + F1 + F2,
     "2: expected the priority of transition 't0', found 'high'"},
    {"priority past a float", T + "t0 0. 1. 2 1" + std::string(40, '0') +
     " 0\n@\n" + P + F + F1 + F2, "2: priority '1" + std::string(40, '0') +
     "' of transition 't0' is beyond the range of a float"},
    {"flag 2", T + "t0 0. 1. 2 1 2\n@\n" + P + F + F1 + F2,
     "2: is_suspend flag of transition 't0' must be 0 or 1, found '2'"},
    {"no '@' after the transitions", T + "t0 0. 1. 2 1 0\n",
     "2: end of file before '@' ends the transitions"},
    {"place number 30", T + T0 + "P: tokens\n30 p0 1\n@\n" + F + F1 + F2,
     "5: place number '30' is outside 0..29"},
    {"long place name", T + T0 + "P: tokens\n0 place0 1\n1 p1 0\n@\n" + F + F1 +
     F2, "5: place name 'place0' is longer than 5 characters"},
    {"negative tokens", T + T0 + "P: tokens\n0 p0 -1\n1 p1 0\n@\n" + F + F1 +
     F2, "5: token count '-1' of place 'p0' is negative"},
    {"tokens past a short", T + T0 + "P: tokens\n0 p0 32768\n1 p1 0\n@\n" + F +
     F1 + F2, "5: token count '32768' of place 'p0' is outside -32768..32767"},
    {"gap in the places", T + T0 + "P: tokens\n0 p0 1\n1 p1 0\n3 p3 0\n@\n" +
     F + F1 + F2, "7: place number '3' leaves place 2 without a row"},
    {"no '@' after the places", T + T0 + "P: tokens\n0 p0 1\n",
     "5: end of file before '@' ends the places"},
    {"node number 0", T + T0 + P + F + "0 0 0 p1 0 0\n" + F2,
     "9: node number '0' is outside 1..99"},
    {"node number 100", T + T0 + P + F + "100 0 0 p1 0 0\n" + F2,
     "9: node number '100' is outside 1..99"},
    {"node number twice", T + T0 + P + F + F1 + "1 0 0 p0 0 0\n" + F2,
     "10: node number '1' is used twice in formula 1"},
    {"bad cmp", T + T0 + P + F + F1 + "2 =< 5 EF 0 1\n@\n",
     "10: cmp '=<' is not one of 0, <, <=, >, >="},
    {"bound below -1", T + T0 + P + F + F1 + "2 <= -2 EF 0 1\n@\n",
     "10: bound '-2' is below -1"},
    {"long operator", T + T0 + P + F + "1 0 0 p1234567 0 0\n" + F2,
     "9: operator 'p1234567' is longer than 7 characters"},
    {"EX", T + T0 + P + F + F1 + "2 0 0 EX 0 1\n@\n",
     "10: unknown operator 'EX'"},
    {"place name of another letter", T + T0 + P + F + "1 0 0 q1 0 0\n" + F2,
     "9: unknown operator 'q1'"},
    {"timed AG", T + T0 + P + F + F1 + "2 <= 5 AG 0 1\n@\n",
     "10: cmp '<=' on 'AG', which takes no time bound"},
    {"timed place", T + T0 + P + F + "1 < 3 p1 0 0\n" + F2,
     "9: cmp '<' on 'p1', which takes no time bound"},
    {"child read later", T + T0 + P + F + F1 + "2 <= 5 EF 0 3\n@\n",
     "10: right child '3' of node 2 is neither 0 nor an earlier node of "
     "formula 1"},
    {"own child", T + T0 + P + F + F1 + "2 <= 5 EF 0 2\n@\n",
     "10: right child '2' of node 2 is neither 0 nor an earlier node of "
     "formula 1"},
    {"no right operand", T + T0 + P + F + F1 + "2 <= 5 EF 1 0\n@\n",
     "10: operator 'EF' of node 2 has no right operand"},
    {"no left operand", T + T0 + P + F + F1 + "2 0 0 and 0 1\n@\n",
     "10: operator 'and' of node 2 has no left operand"},
    {"unreached node checked too", T + T0 + P + F + "1 0 0 EU 0 0\n"
     "2 0 0 p1 0 0\n@\n", "9: operator 'EU' of node 1 has no left operand"},
    {"formula without rows", T + T0 + P + F + F1 + "2 0 0 true 0 0 #\n" + F +
     "@\n", "12: formula 2 has no node rows"},
    {"gap in the nodes", T + T0 + P + F + F1 + "3 <= 5 EF 0 1\n@\n",
     "10: formula 1 has no node 2 below its root '3'"},
    {"node past the root", T + T0 + P + F + "2 0 0 p1 0 0\n1 0 0 p0 0 0\n@\n",
     "9: node number '2' is greater than the root's number 1"},
    {"fourth formula", T + T0 + P + F + F1 + "#\n" + F + F1 + "#\n" + F + F1 +
     "#\n" + F + F1 + "@\n", "16: '#' after the third formula: a file holds "
     "at most three formulas"},
    {"no end of the formula", T + T0 + P + F + F1,
     "9: end of file before '#' or '@' ends formula 1"},
    {"row cut short", T + T0 + P + F + "1 0 0 p1",
     "9: end of file where the left child of node 1 was expected"},
};

TEST(Read, Refusals)
{
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        std::string err;
        EXPECT_FALSE(load(r.text, &err));
        EXPECT_EQ(err, std::string("tctlcheck: case.net:") + r.line + "\n");
    }
    // every base piece together is sound
    EXPECT_TRUE(load(T + T0 + P + F + F1 + F2));
}

} // namespace
