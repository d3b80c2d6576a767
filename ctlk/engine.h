// engine.h: what the two symbolic checkers share: the model tables, the
// reading conventions, the static variable order, the marking encoding with
// img and preImg, the reachable markings, the CTL evaluator and the driver.
// ctlkcheck adds its agents (know.h); ctlcheck adds nothing of its own here.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "dd.h"

using dd::BDD;

// Capacities of the input: beyond them a file is refused.
const int MAX_PLACES = 40000;
const int MAX_TRANSITIONS = 40000;
const int MAX_NODE_INDEX = 7999;        // node indices 1..7999; 0 is no child
const int MAX_FORMULAS = 3;
const int MAX_LIST = 39;                // entries of a pre or post list
const int MAX_AGENTS = 1999;            // entries of an agent list
const int PLACE_NAME = 5;               // characters of a place name
const int TRANSITION_NAME = 7;
const int OP_TEXT = 7;                  // characters of a formula node text

const int EXIT_REFUSED = 1;             // bad input or no file to read

struct place {
    std::string name;
    bool marked = false;                // one token initially, or none
};

struct transition {
    std::string name;
    std::vector<int> pre;               // input places, in file order
    std::vector<int> post;              // output places, in file order
    int line = 0;                       // of its row, for messages
};

struct formula {
    std::string op;                     // operator or place name
    formula* left = nullptr;            // first operand of a binary operator
    formula* right = nullptr;           // operand of a unary one, or second
    int index = 0;                      // its number in the file
    int line = 0;                       // of its row
};

// --- read (the program's reader, with scan.cc) ---
extern std::vector<place> p;            // places by number
extern std::vector<transition> t;       // transitions in file order
extern int xyp_num;                     // number of place rows
extern int t_num;                       // number of transition rows
extern formula* phi[MAX_NODE_INDEX + 1];  // latest node read under an index
extern formula* CTLK[MAX_FORMULAS];     // formula roots in file order
extern int formulaCount;                // formulas read

// --- static order (order.cc) ---
extern std::vector<int> S;              // places taken by flows, ended by -1
extern std::vector<int> SS;             // place -> variable index (level)
extern int k;                           // next free position

// --- encoding and reachability (image.cc) ---
extern BDD true_1, false_0;
extern std::vector<BDD> x;              // variables; place q is x[SS[q]]
extern BDD initialMarking;
extern BDD reach;                       // the reachable markings
extern int maxNodes;                    // largest node count of reach
extern int reachPasses;                 // passes of the reachability loop

// Empties every table and restarts the BDD package: a fresh run.
void clearTables();
void clearModel();                      // the tables of the readers
void clearEncoding();                   // and of the engine's phases

// ------------------------------------------------------------------------
// Reading conventions shared by the file formats. A Scanner reads a whole
// file held in memory; each refusal prints one line on its error stream,
// "<program>: <file>:<line>: <what>", and the reader returns false.
class Scanner {
public:
    Scanner(std::string text, std::string program, std::string file,
            FILE* err = stderr);

    int get();                  // next character, or EOF
    void unget();               // take the last character back
    int getNonBlank();          // skip white space, then get()
    // The next word is exactly s (then white space or the end): take it.
    bool takeWord(const char* s);

    bool number(int& value, const char* what);
    bool flag(bool& value, const char* what);
    bool word(std::string& w, int maxLength, const char* what);
    bool skipTo(const char* keyword);
    bool placeList(std::vector<int>& list, const char* what);
    bool agentList(std::vector<int>& list, const char* what);

    bool fail(const std::string& what);             // at the current token
    bool failAt(int line, const std::string& what);

    const std::string& program() const { return prog; }
    int line() const { return tokenLine; }

private:
    bool separator(int& c, const char* what, int item);
    int endLine();
    std::string text, prog, file;
    FILE* err;
    std::size_t pos = 0;
    int lineNo = 1;
    int lastLine = 0;           // of the last non-blank character, once known
    int tokenLine = 1;
};

std::string quoted(const std::string& s);
std::string charText(int c);

// The sections that both file formats share.
bool readTransitions(Scanner& in);
// Place rows after the header up to keyword, until '@': each a new place
// number and a name, then what rest reads; the rows must number the places
// 0..xyp_num-1.
bool readPlaces(Scanner& in, const char* keyword,
                bool (*rest)(Scanner& in, int q));
bool checkArcs(Scanner& in);                      // pre/post are places
bool readFormulas(Scanner& in);
// Every operand that the evaluator will read is present (knowledge: the
// dispatch of ctlkcheck, with its four knowledge operators).
bool checkFormulas(Scanner& in, bool knowledge);

// ------------------------------------------------------------------------
// Static variable order.
int ww(int q);
int Max(const std::vector<int>& weight);
void staticOrder();

// ------------------------------------------------------------------------
// Marking encoding, image and reachability.
void makeVariables();                   // x, initialMarking, transition data
BDD img(const BDD& M, int tr);
BDD Img(const BDD& M);
BDD preImg(const BDD& M);
void reachability();                    // reach and maxNodes

// Cube of a set of places: the conjunction of their variables.
BDD placeCube(const std::vector<int>& places);

// ------------------------------------------------------------------------
// Evaluation.
enum class Op {
    True, Prop, Not, And, AndChain, EX, EG, EU, K, EA, DA, CA,
    DeadL, Or, Rarrow, AX, EF, AF, AU, AG
};

// The operator of a node, by the tests of the dispatch in their order.
Op classify(const formula* f, bool knowledge);

// The knowledge operators of ctlkcheck, evaluated by know.cc.
using KnowledgeRule = BDD (*)(Op op, const formula* f);

// The markings of reach that satisfy the formula at root. Each node is
// evaluated once per call, however many parents share it.
BDD satFormula(const formula* root, KnowledgeRule know);
// Within satFormula: the value of one node (kept until the formula is done).
BDD Sat(const formula* f);

// ------------------------------------------------------------------------
// The driver of a symbolic checker.
struct Checker {
    const char* program;                // "ctlkcheck"
    const char* label;                  // "CTLK", in the verdict lines
    void (*clear)();                    // the program's own tables
    bool (*read)(Scanner& in);          // the program's file format
    KnowledgeRule know;                 // null: plain CTL
};

int runChecker(const Checker& c, int argc, char** argv);
