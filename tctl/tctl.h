// tctl.h: the tables of tctlcheck, grouped by the phase that fills them, and
// the entry point of each phase. Every table is a fixed-size global; lists of
// 30 entries end at their first -1, or after the 30th entry when full.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

const int MAX_PLACES = 30;       // places of a net
const int MAX_TRANSITIONS = 30;  // transitions of a net
const int LIST_LEN = 30;         // entries of every -1-ended list
const int MAX_STATES = 100;      // states of the timed state graph
const int MAX_NODES = 100;       // node slots per formula; slot 0 means no child
const int MAX_FORMULAS = 3;
const int HASH_SIZE = 401;       // chains of hashTable
const int HORIZON = 500;         // a remaining time at or past it never expires next

// ---- read.cc: the timed net and its formulas ------------------------------

struct place {
    char name[6];        // empty: no place in this slot
    short tokens;        // initial token count
};

struct transition {
    char name[6];        // empty: no transition in this slot
    short pre[LIST_LEN];  // input places in file order
    short post[LIST_LEN]; // output places in file order
    int delay;           // time it must stay enabled before it fires
    float priority;      // of those due together, only the highest fire
    bool is_suspend;     // a disabled clock freezes instead of resetting
};

struct formula {
    char cmp[4];         // "0" untimed, else "<", "<=", ">" or ">="
    int bound;           // time bound; -1 is the parameter x
    char op[8];          // operator, place name or transition name
    formula* left;       // first operand of a binary operator
    formula* right;      // second operand, or the only one
};

extern place places[MAX_PLACES];                   // place i in slot i
extern transition transitions[MAX_TRANSITIONS];    // i-th row of the file in slot i
extern formula* formulaNodes[MAX_FORMULAS][MAX_NODES]; // [n][k]: node k of formula n+1
extern formula* formulaRoot[MAX_FORMULAS];         // node of the last row
extern int rootIndex[MAX_FORMULAS];                // number of the last row
extern int formulaCount;                           // formulas read, 1 to 3

// Gives every global table its start value and frees what a previous read,
// generation or evaluation left, so that one process can check many nets.
void initTables();
// Reads a whole timed-net file; on bad input prints one line on `err` and
// returns false. `fileName` only names the file in that line.
bool readNet(std::istream& in, const std::string& fileName, std::ostream& err);

// ---- fire.cc: the timed firing rule ---------------------------------------

struct state {
    short markedPlaces[LIST_LEN]; // places holding tokens, in the order added
    int markedTokens[LIST_LEN];   // count of the place at the same position
    short enabled[LIST_LEN];      // enabled transitions, ascending
    int remaining[LIST_LEN];      // time still to run for each of enabled
    int suspended[LIST_LEN];      // disabled suspendable clocks, ascending
    int frozen[LIST_LEN];         // frozen time of each of suspended
};

extern int enabledList[LIST_LEN];  // result of enabledSet
extern int candidates[LIST_LEN];   // nextFiring: enabled with the least time
extern int fireList[LIST_LEN];     // result of nextFiring
extern int curDelay;               // time elapsed in the last fire
extern state emptyState;           // -1 everywhere; every state starts from it
extern state succState;            // where fire builds the successor

int minClock(const int* list);
float maxPriority(const int* list);
void enabledSet(const short* marking);
void nextFiring(const state& S);
state fire(const state& S, int t);

// ---- lists.cc: ascending lists of state numbers ---------------------------

struct stateNode {
    int stateIndex;
    stateNode* next;
};

extern long listNodesInUse;        // allocated and not yet released

stateNode* intersect(const stateNode* A, const stateNode* B);
stateNode* unite(const stateNode* A, const stateNode* B);
stateNode* subtract(const stateNode* A, const stateNode* B);
bool isMember(const stateNode* Z, int v);
bool sameList(const stateNode* Z, const stateNode* Y);
void append(stateNode*& first, stateNode*& last, int v);
void release(stateNode* list);
stateNode* copyList(const stateNode* A);
int listLength(const stateNode* A);

// ---- graph.cc: the timed state graph --------------------------------------

struct stateEdges {
    int succ[LIST_LEN];       // state reached by each firing, in firing order
    int edgeDelay[LIST_LEN];  // time elapsed on the edge at the same position
};

extern state states[MAX_STATES];     // state i in slot i; 0 is the initial state
extern int lastState;                // last stored state; 100: limit reached
extern stateEdges graph[MAX_STATES]; // edges of each state
extern stateNode* hashTable[HASH_SIZE]; // states by sum of marked places
extern stateNode* allStates;         // every stored state, ascending

bool sameState(const state& A, const state& B);
void generateGraph();
void releaseGraph();

// ---- sat.cc: TCTL evaluation ----------------------------------------------

// During one timed operator: least and greatest time from a state to the
// operator's targets; -1 while unknown. 64 bits, so that UNBOUNDED lies
// above every bound a file can write.
extern long long minT[MAX_STATES];
extern long long maxT[MAX_STATES];
extern long long unsetTimes[MAX_STATES]; // all -1, copied into both
const long long UNBOUNDED = 0x7fffffffffffffffLL;

stateNode* Sat(stateNode* S, const formula* f);
// Frees every list of the last evaluation, its result included.
void forgetResults();

// ---- verify.cc: verdicts and the search for x -----------------------------

const int X_NONE = -1;   // search result: valid for no x
const int X_ANY = -2;    // search result: valid for any x

long long clockMs();     // wall-clock milliseconds since the program started
int leastX(const std::function<bool(int)>& valid);
int greatestX(const std::function<bool(int)>& valid);
void verifyFormulas(int stateCount, long long start);
