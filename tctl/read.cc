// read.cc: the timed-net file reader, and the start value of every table.
// Takes a stream of the file; leaves places, transitions and one to three
// formulas, or prints one line on the error stream and returns false.
// What it lets through is sound for the later phases: places without gaps,
// pre and post lists that name places of the net once each, delays of 0 or
// more, and formula nodes that Sat can evaluate, children read before parents.
#include "tctl.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <string>
#include <vector>

place places[MAX_PLACES];
transition transitions[MAX_TRANSITIONS];
formula* formulaNodes[MAX_FORMULAS][MAX_NODES];
formula* formulaRoot[MAX_FORMULAS];
int rootIndex[MAX_FORMULAS];
int formulaCount;

void initTables()
{
    forgetResults();
    releaseGraph();
    for (place& p : places)
        p = place{"", -1};
    for (transition& t : transitions) {
        t.name[0] = '\0';
        for (int k = 0; k < LIST_LEN; ++k)
            t.pre[k] = t.post[k] = -1;
        t.delay = -1;
        t.priority = -1.0f;
        t.is_suspend = false;
    }
    for (int k = 0; k < LIST_LEN; ++k) {
        emptyState.markedPlaces[k] = emptyState.enabled[k] = -1;
        emptyState.markedTokens[k] = emptyState.remaining[k] = -1;
        emptyState.suspended[k] = emptyState.frozen[k] = -1;
    }
    for (int s = 0; s < MAX_STATES; ++s) {
        unsetTimes[s] = -1;
        states[s] = state{};
        for (int k = 0; k < LIST_LEN; ++k)
            graph[s].succ[k] = graph[s].edgeDelay[k] = -1;
    }
    for (int n = 0; n < MAX_FORMULAS; ++n) {
        for (formula*& node : formulaNodes[n]) {
            delete node;
            node = nullptr;
        }
        formulaRoot[n] = nullptr;
        rootIndex[n] = 0;
    }
    formulaCount = 0;
}

namespace {

// The file as the reader takes it, one character at a time, counting lines.
struct Input {
    std::istream& in;
    const std::string& file;
    std::ostream& err;
    int line;       // line of the next character
    int lastChar;   // last character taken
};

int peek(Input& s)
{
    return s.in.peek();
}

int take(Input& s)
{
    int c = s.in.get();
    if (c == EOF)
        return EOF;
    if (c == '\n')
        ++s.line;
    s.lastChar = c;
    return c;
}

void skipSpace(Input& s)
{
    while (peek(s) != EOF && std::isspace(peek(s)))
        take(s);
}

// The end of the file belongs to the line that its last character ends.
int endLine(const Input& s)
{
    return s.lastChar == '\n' ? s.line - 1 : s.line;
}

bool refuse(Input& s, int line, const std::string& what)
{
    s.err << "tctlcheck: " << s.file << ':' << line << ": " << what << '\n';
    return false;
}

bool refuseEnd(Input& s, const std::string& what)
{
    return refuse(s, endLine(s), "end of file " + what);
}

std::string q(const std::string& token)
{
    return "'" + token + "'";
}

std::string q(int c)
{
    return q(std::string(1, static_cast<char>(c)));
}

// the rest of the token that starts at the next character
std::string restOfToken(Input& s)
{
    std::string rest;
    while (peek(s) != EOF && !std::isspace(peek(s)))
        rest += static_cast<char>(take(s));
    return rest;
}

bool word(Input& s, std::string& w, int& line, const std::string& what)
{
    skipSpace(s);
    line = s.line;
    w = restOfToken(s);
    return !w.empty() || refuseEnd(s, "where " + what + " was expected");
}

// Words are skipped up to the keyword; it matches only as a word of its own.
bool header(Input& s, const char* keyword)
{
    for (;;) {
        skipSpace(s);
        if (peek(s) == EOF)
            return refuseEnd(s, "before the keyword " + q(keyword));
        if (restOfToken(s) == keyword)
            return true;
    }
}

// Looks at the character that starts a row. One of `ends` ends the section
// and is taken (end is set to it); any other stays for the row (end is 0).
// `ending` says what ends it, for the message at the end of the file.
bool nextRow(Input& s, const char* ends, const std::string& ending, int& end,
             int& line)
{
    skipSpace(s);
    line = s.line;
    end = peek(s);
    if (end == EOF)
        return refuseEnd(s, "before " + ending);
    if (std::strchr(ends, end) != nullptr)
        take(s);
    else
        end = 0;
    return true;
}

struct Number {
    long long value;   // past 15 digits it stops growing: out of every range
    std::string text;  // as written, for messages
    int line;
};

// A number starts with an optional sign; false at the end of the file.
bool numberStart(Input& s, Number& n, const std::string& what)
{
    skipSpace(s);
    n = Number{0, "", s.line};
    if (peek(s) == EOF)
        return refuseEnd(s, "where " + what + " was expected");
    if (peek(s) == '+' || peek(s) == '-')
        n.text += static_cast<char>(take(s));
    return true;
}

bool notANumber(Input& s, const Number& n, const std::string& what)
{
    return refuse(s, n.line, "expected " + what + ", found " +
                                 q(n.text + restOfToken(s)));
}

// An integer is an optional sign and decimal digits. It ends at the first
// character that cannot continue it, which stays for the next read.
bool integer(Input& s, Number& n, const std::string& what)
{
    if (!numberStart(s, n, what))
        return false;
    size_t digitsFrom = n.text.size();
    while (std::isdigit(peek(s))) {
        int c = take(s);
        n.text += static_cast<char>(c);
        if (n.value < 1000000000000000LL)
            n.value = n.value * 10 + (c - '0');
    }
    if (n.text.size() == digitsFrom)
        return notANumber(s, n, what);
    if (n.text[0] == '-')
        n.value = -n.value;
    return true;
}

// A real is an optional sign and decimal digits, with or without a point.
bool real(Input& s, Number& n, double& v, const std::string& what)
{
    if (!numberStart(s, n, what))
        return false;
    bool digits = false;
    bool point = false;
    while (std::isdigit(peek(s)) || (peek(s) == '.' && !point)) {
        int c = take(s);
        point = point || c == '.';
        digits = digits || c != '.';
        n.text += static_cast<char>(c);
    }
    if (!digits)
        return notANumber(s, n, what);
    v = std::strtod(n.text.c_str(), nullptr);
    return true;
}

bool text(Input& s, char* field, size_t room, const std::string& what,
          std::string& w, int& line)
{
    if (!word(s, w, line, "the " + what))
        return false;
    if (w.size() >= room)
        return refuse(s, line, what + " " + q(w) + " is longer than " +
                                   std::to_string(room - 1) + " characters");
    std::memcpy(field, w.c_str(), w.size() + 1);
    return true;
}

// A place named in a pre or post list, checked once the places are read.
struct Listed {
    Number n;
    std::string list;  // such as: pre list of transition 't0'
};

// Items are separated by one character that is neither white space nor a
// digit, and the list ends with '.'; at most 30 items, one per place.
bool readList(Input& s, short* list, const std::string& where,
              std::vector<Listed>& listed)
{
    skipSpace(s);
    if (peek(s) == EOF)
        return refuseEnd(s, "in the " + where);
    if (peek(s) == '.') {
        take(s);
        return true;
    }
    for (int i = 0;; ++i) {
        Number n;
        if (!integer(s, n, "a place number in the " + where))
            return false;
        if (n.value < 0 || n.value >= MAX_PLACES)
            return refuse(s, n.line, where + " names " + q(n.text) +
                                         ", not a place of the net");
        for (int k = 0; k < i; ++k)
            if (list[k] == n.value)
                return refuse(s, n.line, where + " names place " +
                                             q(n.text) + " twice");
        list[i] = static_cast<short>(n.value);
        listed.push_back({n, where});

        skipSpace(s);
        int line = s.line;
        int c = take(s);
        if (c == EOF)
            return refuseEnd(s, "in the " + where + ", before its '.'");
        if (c == '.')
            return true;
        if (i == LIST_LEN - 1)
            return refuse(s, line, where + " has no '.' after its 30th "
                                           "item, found " + q(c));
        if (std::isdigit(c))
            return refuse(s, line, "expected a separator such as ',' in the " +
                                       where + ", found digit " + q(c));
    }
}

bool readTransition(Input& s, transition& t, std::vector<Listed>& listed)
{
    std::string name;
    int line;
    if (!text(s, t.name, sizeof t.name, "transition name", name, line))
        return false;
    std::string of = " of transition " + q(name);
    if (!readList(s, t.pre, "pre list" + of, listed) ||
        !readList(s, t.post, "post list" + of, listed))
        return false;

    Number n;
    if (!integer(s, n, "the delay" + of))
        return false;
    if (n.value < 0)
        return refuse(s, n.line, "delay " + q(n.text) + of + " is negative");
    if (n.value > INT_MAX)
        return refuse(s, n.line, "delay " + q(n.text) + of +
                                     " is outside 0..2147483647");
    t.delay = static_cast<int>(n.value);

    double priority = 0;
    if (!real(s, n, priority, "the priority" + of))
        return false;
    if (std::fabs(priority) > FLT_MAX)
        return refuse(s, n.line, "priority " + q(n.text) + of +
                                     " is beyond the range of a float");
    t.priority = static_cast<float>(priority);

    if (!integer(s, n, "the is_suspend flag" + of))
        return false;
    if (n.value != 0 && n.value != 1)
        return refuse(s, n.line, "is_suspend flag" + of +
                                     " must be 0 or 1, found " + q(n.text));
    t.is_suspend = n.value == 1;
    return true;
}

// Rows past the 30th are no rows: the next header search skips them.
bool readTransitions(Input& s, std::vector<Listed>& listed)
{
    if (!header(s, "is_suspend"))
        return false;
    for (int t = 0; t < MAX_TRANSITIONS; ++t) {
        int end, line;
        if (!nextRow(s, "@", "'@' ends the transitions", end, line))
            return false;
        if (end != 0)
            return true;
        if (!readTransition(s, transitions[t], listed))
            return false;
    }
    return true;
}

bool readPlaces(Input& s)
{
    if (!header(s, "tokens"))
        return false;
    int rowLine[MAX_PLACES] = {};
    int highest = -1;
    for (int r = 0; r < MAX_PLACES; ++r) {
        int end, line;
        if (!nextRow(s, "@", "'@' ends the places", end, line))
            return false;
        if (end != 0)
            break;
        Number p;
        if (!integer(s, p, "a place number"))
            return false;
        if (p.value < 0 || p.value >= MAX_PLACES)
            return refuse(s, p.line, "place number " + q(p.text) +
                                         " is outside 0..29");
        place& pl = places[p.value];
        std::string name;
        if (!text(s, pl.name, sizeof pl.name, "place name", name, line))
            return false;
        Number n;
        if (!integer(s, n, "the token count of place " + q(name)))
            return false;
        if (n.value < SHRT_MIN || n.value > SHRT_MAX)
            return refuse(s, n.line, "token count " + q(n.text) +
                          " of place " + q(name) + " is outside -32768..32767");
        if (n.value < 0)
            return refuse(s, n.line, "token count " + q(n.text) +
                                         " of place " + q(name) + " is negative");
        pl.tokens = static_cast<short>(n.value);
        rowLine[p.value] = p.line;
        if (p.value > highest)
            highest = static_cast<int>(p.value);
    }
    // The initial marking stops at the first slot without a place.
    for (int i = 0; i < highest; ++i)
        if (places[i].name[0] == '\0')
            return refuse(s, rowLine[highest], "place number " +
                          q(std::to_string(highest)) + " leaves place " +
                          std::to_string(i) + " without a row");
    return true;
}

bool listsNamePlaces(Input& s, const std::vector<Listed>& listed)
{
    for (const Listed& item : listed)
        if (places[item.n.value].name[0] == '\0')
            return refuse(s, item.n.line, item.list + " names " +
                          q(item.n.text) + ", not a place of the net");
    return true;
}

enum Operands { NONE, RIGHT, BOTH, UNKNOWN };

// The operands that Sat reads for each operator; atoms go by first letter.
Operands operandsOf(const std::string& op)
{
    if (op == "true" || op[0] == 'p' || op[0] == 'c' || op[0] == 't')
        return NONE;
    if (op == "and" || op == "or" || op == "Rarrow" || op == "EU" ||
        op == "AU")
        return BOTH;
    if (op == "not" || op == "AG" || op == "EF" || op == "AF")
        return RIGHT;
    return UNKNOWN;
}

bool timedForm(const std::string& op)
{
    return op == "EU" || op == "AU" || op == "EF" || op == "AF";
}

// a child number: 0, or a node read before in the same formula
bool child(Input& s, int n, int k, const char* side, formula*& node,
           Number& c)
{
    std::string of = " of node " + std::to_string(k);
    if (!integer(s, c, std::string("the ") + side + " child" + of))
        return false;
    node = nullptr;
    if (c.value == 0)
        return true;
    if (c.value > 0 && c.value < MAX_NODES)
        node = formulaNodes[n][c.value];
    if (node == nullptr)
        return refuse(s, c.line, std::string(side) + " child " + q(c.text) +
                      of + " is neither 0 nor an earlier node of formula " +
                      std::to_string(n + 1));
    return true;
}

bool readNode(Input& s, int n, int rowLine[])
{
    Number k;
    if (!integer(s, k, "a node number"))
        return false;
    if (k.value < 1 || k.value >= MAX_NODES)
        return refuse(s, k.line, "node number " + q(k.text) +
                                     " is outside 1..99");
    if (formulaNodes[n][k.value] != nullptr)
        return refuse(s, k.line, "node number " + q(k.text) +
                      " is used twice in formula " + std::to_string(n + 1));
    formula f;
    std::string of = " of node " + std::to_string(k.value);
    std::string cmp, op;
    int cmpLine, opLine;
    if (!word(s, cmp, cmpLine, "the cmp" + of))
        return false;
    if (cmp != "0" && cmp != "<" && cmp != "<=" && cmp != ">" && cmp != ">=")
        return refuse(s, cmpLine, "cmp " + q(cmp) +
                                      " is not one of 0, <, <=, >, >=");
    std::memcpy(f.cmp, cmp.c_str(), cmp.size() + 1);
    Number b;
    if (!integer(s, b, "the bound" + of))
        return false;
    if (b.value < -1)
        return refuse(s, b.line, "bound " + q(b.text) + " is below -1");
    if (b.value > INT_MAX)
        return refuse(s, b.line, "bound " + q(b.text) +
                                     " is outside -1..2147483647");
    f.bound = static_cast<int>(b.value);
    if (!text(s, f.op, sizeof f.op, "operator", op, opLine))
        return false;
    Operands operands = operandsOf(op);
    if (operands == UNKNOWN)
        return refuse(s, opLine, "unknown operator " + q(op));
    if (cmp != "0" && !timedForm(op))
        return refuse(s, cmpLine, "cmp " + q(cmp) + " on " + q(op) +
                                      ", which takes no time bound");
    Number left, right;
    if (!child(s, n, k.value, "left", f.left, left) ||
        !child(s, n, k.value, "right", f.right, right))
        return false;
    if (operands == BOTH && f.left == nullptr)
        return refuse(s, left.line, "operator " + q(op) + of +
                                        " has no left operand");
    if (operands != NONE && f.right == nullptr)
        return refuse(s, right.line, "operator " + q(op) + of +
                                         " has no right operand");

    formula* node = new (std::nothrow) formula(f);
    if (node == nullptr) {
        std::printf("Memory allocation failed!\n");
        return false;
    }
    formulaNodes[n][k.value] = node;
    formulaRoot[n] = node;
    rootIndex[n] = static_cast<int>(k.value);
    rowLine[k.value] = k.line;
    return true;
}

// Node rows up to '#' (another formula follows) or '@'; the last is the root.
bool readFormula(Input& s, int n, int& end)
{
    if (!header(s, "latter_formula"))
        return false;
    std::string which = "formula " + std::to_string(n + 1);
    int rowLine[MAX_NODES] = {};
    int line;
    for (;;) {
        if (!nextRow(s, "#@", "'#' or '@' ends " + which, end, line))
            return false;
        if (end != 0)
            break;
        if (!readNode(s, n, rowLine))
            return false;
    }
    if (end == '#' && n == MAX_FORMULAS - 1)
        return refuse(s, line, "'#' after the third formula: a file holds "
                               "at most three formulas");
    int root = rootIndex[n];
    if (root == 0)
        return refuse(s, line, which + " has no node rows");
    // the search for x visits every node from 1 to the root
    for (int k = root + 1; k < MAX_NODES; ++k)
        if (formulaNodes[n][k] != nullptr)
            return refuse(s, rowLine[k], "node number " +
                          q(std::to_string(k)) + " is greater than the root's "
                          "number " + std::to_string(root));
    for (int k = 1; k < root; ++k)
        if (formulaNodes[n][k] == nullptr)
            return refuse(s, rowLine[root], which + " has no node " +
                          std::to_string(k) + " below its root " +
                          q(std::to_string(root)));
    return true;
}

bool readFormulas(Input& s)
{
    formulaCount = 1;
    for (int n = 0;; ++n) {
        int end;
        if (!readFormula(s, n, end))
            return false;
        if (end == '@')
            return true;
        formulaCount = n + 2;
    }
}

} // namespace

bool readNet(std::istream& in, const std::string& fileName, std::ostream& err)
{
    Input s{in, fileName, err, 1, 0};
    std::vector<Listed> listed;
    return readTransitions(s, listed) && readPlaces(s) &&
           listsNamePlaces(s, listed) && readFormulas(s);
}
