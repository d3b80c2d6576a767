// read.cc: the timed-net file reader. Takes a stream of the file; leaves the
// places, the transitions and one to three formulas in a Net, or writes one
// line on the error stream and returns false.
// What it lets through is sound for the later phases: places without gaps,
// pre and post lists that name places of the net once each, delays of 0 or
// more, and formula nodes that Sat can evaluate, children read before
// parents, numbered 1..root. It keeps no more of the file than one word.
#include "read.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>

std::string shown(const std::string& text, bool more, std::size_t limit) {
    const char* const HEX = "0123456789abcdef";
    std::string out;
    std::size_t n = text.size() < limit ? text.size() : limit;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (more || text.size() > limit)
        out += "...";
    return out;
}

std::string quote(const std::string& text, bool more) {
    return "\"" + shown(text, more) + "\"";
}

namespace {

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
           c == '\v';
}

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

std::string quotedChar(int c) {
    if (c == EOF)
        return "the end of the file";
    return "'" + shown(std::string(1, static_cast<char>(c))) + "'";
}

// The file as the reader takes it, one character at a time, within the
// bounds, counting lines. After the first refusal it holds nothing more and
// writes nothing more: each defect gives one line, the first one found.
class Input {
public:
    Input(std::istream& in, const std::string& file, std::ostream& err)
        : in(in), file(file), err(err) {}

    // the next character; EOF at the end of the file or after a refusal
    int peek() {
        if (refused)
            return EOF;
        int c = in.peek();
        if (c == EOF) {
            if (in.bad())
                fail(lineNo, "the file cannot be read");
            return EOF;
        }
        if (c == '\0')
            fail(lineNo, "the file holds a NUL byte");
        else if (bytes == MAX_FILE_BYTES)
            fail(lineNo, "the file is larger than " +
                             std::to_string(MAX_FILE_BYTES) + " bytes");
        else if (boundWords && !isBlank(c) && wordLength == MAX_WORD)
            fail(lineNo, "a word is longer than " + std::to_string(MAX_WORD) +
                             " characters: " + quote(wordStart, true));
        return refused ? EOF : c;
    }

    int take() {
        int c = peek();
        if (c == EOF)
            return EOF;
        in.get();
        ++bytes;
        if (c == '\n')
            ++lineNo;
        if (isBlank(c)) {
            wordLength = 0;
            wordStart.clear();
        } else {
            lastFilled = lineNo;
            if (wordStart.size() < static_cast<std::size_t>(SHOWN))
                wordStart += static_cast<char>(c);
            ++wordLength;
        }
        return c;
    }

    // the next character that is not white space
    int skipBlanks() {
        while (isBlank(peek()))
            take();
        return peek();
    }

    int line() const { return lineNo; }

    // A defect at the end of the file is reported on the last line that
    // holds anything: known once everything is read.
    bool failAtEnd(const std::string& what) { return fail(lastFilled, what); }

    bool fail(int line, const std::string& what) {
        if (!refused)
            err << "tctlcheck: " << shown(file, false, std::string::npos)
                << ':' << line << ": " << what << '\n';
        refused = true;
        return false;
    }

    bool failed() const { return refused; }

    // What follows the last section is never a word of the file; it is only
    // checked for NUL bytes and the size.
    void readRest() {
        boundWords = false;
        while (take() != EOF) {
        }
    }

private:
    std::istream& in;
    const std::string& file;
    std::ostream& err;
    int lineNo = 1;          // line of the next character
    int lastFilled = 1;      // last line that holds a non-blank character
    long bytes = 0;          // taken so far
    int wordLength = 0;      // non-blank characters taken in a row
    std::string wordStart;   // their first SHOWN bytes, for the message
    bool boundWords = true;
    bool refused = false;
};

// The token that starts with `start`, as a message shows it: the rest is
// read only as far as the message can show it.
std::string found(Input& s, std::string start) {
    while (start.size() <= static_cast<std::size_t>(SHOWN) &&
           s.peek() != EOF && !isBlank(s.peek()))
        start += static_cast<char>(s.take());
    return quote(start);
}

// A word is the longest run of characters other than white space.
bool word(Input& s, std::string& w, int& line, const std::string& field) {
    int c = s.skipBlanks();
    line = s.line();
    if (c == EOF)
        return s.failAtEnd("expected " + field + ", found the end of the file");
    w.clear();
    while (s.peek() != EOF && !isBlank(s.peek()))
        w += static_cast<char>(s.take());
    return !s.failed();
}

bool name(Input& s, std::string& w, int& line, std::size_t longest,
          const std::string& field) {
    if (!word(s, w, line, field))
        return false;
    if (w.size() > longest)
        return s.fail(line, field + " " + quote(w) + " is longer than " +
                                std::to_string(longest) + " characters");
    return true;
}

// Words are skipped up to the keyword; it matches only as a word of its own.
bool header(Input& s, const char* keyword) {
    for (;;) {
        if (s.skipBlanks() == EOF)
            return s.failAtEnd(std::string("missing keyword ") +
                               quote(keyword));
        std::string w;
        int line;
        if (!word(s, w, line, keyword))
            return false;
        if (w == keyword)
            return true;
    }
}

// An integer is an optional sign and decimal digits, within 32 bits. It ends
// at the first character that cannot continue it, which stays for the next
// read: a 2 written before a comma reads as 2.
bool integer(Input& s, int& value, int& line, const std::string& field) {
    int c = s.skipBlanks();
    line = s.line();
    if (c == EOF)
        return s.failAtEnd("expected " + field + ", found the end of the file");
    std::string text;
    if (c == '+' || c == '-')
        text += static_cast<char>(s.take());
    bool negative = c == '-';
    long long v = 0;
    bool digits = false;
    while (isDigit(s.peek())) {
        int d = s.take();
        text += static_cast<char>(d);
        v = v * 10 + (d - '0');
        digits = true;
        if (v > INT_MAX)
            return s.fail(line, field + " is too large: " + quote(text, true));
    }
    if (!digits)
        return s.fail(line, "expected " + field + ", found " + found(s, text));
    value = static_cast<int>(negative ? -v : v);
    return !s.failed();
}

// A real is an optional sign and decimal digits, with or without a point.
// Only white space or the sign of the next number may follow it: an
// exponent or a letter is part of the real and makes it no number.
bool real(Input& s, float& value, const std::string& field) {
    int c = s.skipBlanks();
    int line = s.line();
    if (c == EOF)
        return s.failAtEnd("expected " + field + ", found the end of the file");
    std::string text;
    if (c == '+' || c == '-')
        text += static_cast<char>(s.take());
    bool digits = false;
    bool point = false;
    while (isDigit(s.peek()) || (s.peek() == '.' && !point)) {
        int d = s.take();
        point = point || d == '.';
        digits = digits || d != '.';
        text += static_cast<char>(d);
    }
    int next = s.peek();
    if (s.failed())
        return false;
    if (!digits || (next != EOF && !isBlank(next) && next != '+' &&
                    next != '-'))
        return s.fail(line, "expected " + field + ", found " + found(s, text));
    double v = std::strtod(text.c_str(), nullptr);
    if (std::fabs(v) > FLT_MAX)
        return s.fail(line, field + " is beyond the range of a float: " +
                                quote(text));
    value = static_cast<float>(v);
    return true;
}

// A place named in a pre or post list: the places are known only later.
struct Listed {
    int place;
    int line;
    std::string list;  // such as: pre list of transition t0
};

// Items are separated by one character that is neither white space, nor a
// digit, nor a sign, and the list ends with '.'; a lone '.' is empty.
bool placeList(Input& s, ShortList<int>& list, const std::string& what,
               std::vector<Listed>& listed) {
    if (s.skipBlanks() == '.') {
        s.take();
        return true;
    }
    for (;;) {
        if (s.skipBlanks() == EOF)
            return s.failAtEnd(what + " has no closing '.'");
        int q, line;
        if (!integer(s, q, line, "a place number"))
            return false;
        if (list.size() == LIST_LEN)
            return s.fail(line, what + " has more than " +
                                    std::to_string(LIST_LEN) + " places");
        if (indexOf(list, q) != -1)
            return s.fail(line, what + ": place " + std::to_string(q) +
                                    " is listed twice");
        list.push(q);
        listed.push_back({q, line, what});

        int c = s.skipBlanks();
        if (c == EOF)
            return s.failAtEnd(what + " has no closing '.'");
        // a digit or a sign would run two items together
        if (isDigit(c) || c == '+' || c == '-')
            return s.fail(s.line(), what + ": expected a separator or '.' "
                                           "after " + std::to_string(q) +
                                           ", found " + quotedChar(c));
        s.take();
        if (c == '.')
            return true;
    }
}

bool readTransition(Input& s, Transition& t, std::vector<Listed>& listed) {
    int line;
    if (!name(s, t.name, line, NAME_LEN, "transition name"))
        return false;
    std::string of = " of transition " + shown(t.name);
    if (!placeList(s, t.pre, "pre list" + of, listed) ||
        !placeList(s, t.post, "post list" + of, listed))
        return false;

    if (!integer(s, t.delay, line, "the delay" + of))
        return false;
    if (t.delay < 0)
        return s.fail(line, "delay " + std::to_string(t.delay) + of +
                                " is negative");
    if (!real(s, t.priority, "the priority" + of))
        return false;
    int flag;
    if (!integer(s, flag, line, "the is_suspend flag" + of))
        return false;
    if (flag != 0 && flag != 1)
        return s.fail(line, "the is_suspend flag" + of +
                                " must be 0 or 1, found " +
                                std::to_string(flag));
    t.suspendable = flag == 1;
    return true;
}

// Rows past the 30th are no rows: the next header search skips them.
bool readTransitions(Input& s, Net& net, std::vector<Listed>& listed) {
    if (!header(s, "is_suspend"))
        return false;
    while (net.transitions.size() < static_cast<std::size_t>(MAX_TRANSITIONS)) {
        int c = s.skipBlanks();
        if (c == EOF)
            return s.failAtEnd("transition rows have no closing '@'");
        if (c == '@') {
            s.take();
            return true;
        }
        net.transitions.emplace_back();
        if (!readTransition(s, net.transitions.back(), listed))
            return false;
    }
    return true;
}

// Rows in any order; a place number given twice keeps the later row.
bool readPlaces(Input& s, Net& net) {
    if (!header(s, "tokens"))
        return false;
    std::array<int, MAX_PLACES> rowLine{};   // 0: no row
    int rows = 0;
    for (; rows < MAX_PLACES; ++rows) {
        int c = s.skipBlanks();
        if (c == EOF)
            return s.failAtEnd("place rows have no closing '@'");
        if (c == '@') {
            s.take();
            break;
        }
        int q, line;
        if (!integer(s, q, line, "a place number"))
            return false;
        if (q < 0 || q >= MAX_PLACES)
            return s.fail(line, "place number " + std::to_string(q) +
                                    " is outside 0.." +
                                    std::to_string(MAX_PLACES - 1));
        if (net.places.size() <= static_cast<std::size_t>(q))
            net.places.resize(q + 1);
        Place& place = net.places[q];
        int nameLine;
        if (!name(s, place.name, nameLine, NAME_LEN, "place name"))
            return false;
        int tokens, tokensLine;
        std::string of = " of place " + shown(place.name);
        if (!integer(s, tokens, tokensLine, "the token count" + of))
            return false;
        if (tokens < 0 || tokens > SHRT_MAX)
            return s.fail(tokensLine, "token count " + std::to_string(tokens) +
                                          of + " is outside 0.." +
                                          std::to_string(SHRT_MAX));
        place.tokens = tokens;
        rowLine[q] = line;
    }
    // The initial marking stops at the first slot without a place.
    int highest = static_cast<int>(net.places.size()) - 1;
    int present = 0;
    for (int q = 0; q <= highest; ++q)
        present += rowLine[q] != 0;
    for (int q = 0; q < highest; ++q)
        if (rowLine[q] == 0)
            return s.fail(rowLine[highest],
                          "place " + std::to_string(q) + " has no row: places "
                          "must be numbered 0.." + std::to_string(present - 1) +
                          " without gaps");
    return true;
}

bool listsNamePlaces(Input& s, const Net& net,
                     const std::vector<Listed>& listed) {
    int n = static_cast<int>(net.places.size());
    for (const Listed& item : listed)
        if (item.place < 0 || item.place >= n)
            return s.fail(item.line,
                          item.list + ": place " + std::to_string(item.place) +
                              " is not a place of the net" +
                              (n > 0 ? " (0.." + std::to_string(n - 1) + ")"
                                     : " (it has none)"));
    return true;
}

enum Operands { NONE, RIGHT, BOTH, UNKNOWN };

// The operands that Sat reads for each operator; atoms go by first letter.
Operands operandsOf(const std::string& op) {
    if (op == "true" || op[0] == 'p' || op[0] == 'c' || op[0] == 't')
        return NONE;
    if (op == "and" || op == "or" || op == "Rarrow" || op == "EU" ||
        op == "AU")
        return BOTH;
    if (op == "not" || op == "AG" || op == "EF" || op == "AF")
        return RIGHT;
    return UNKNOWN;
}

bool timedForm(const std::string& op) {
    return op == "EU" || op == "AU" || op == "EF" || op == "AF";
}

// The nodes of one formula while it is read: rows come in any order.
struct Rows {
    std::array<Node, MAX_NODES> node;
    std::array<int, MAX_NODES> line{};   // of each row's number; 0: no row
    int last = 0;                        // number of the last row
};

// a child number: 0, or a node read before in the same formula
bool child(Input& s, const Rows& rows, int k, const char* side, int& c) {
    std::string of = " of node " + std::to_string(k);
    int line;
    if (!integer(s, c, line, std::string("the ") + side + " child" + of))
        return false;
    if (c < 0 || c >= MAX_NODES)
        return s.fail(line, std::string(side) + " child " + std::to_string(c) +
                                of + " is outside 0.." +
                                std::to_string(MAX_NODES - 1));
    if (c != 0 && rows.line[c] == 0)
        return s.fail(line, std::string(side) + " child " + std::to_string(c) +
                                of + " names no node read before it");
    return true;
}

bool readNode(Input& s, int n, Rows& rows) {
    int k, line;
    if (!integer(s, k, line, "a node number"))
        return false;
    if (k < 1 || k >= MAX_NODES)
        return s.fail(line, "node number " + std::to_string(k) +
                                " is outside 1.." +
                                std::to_string(MAX_NODES - 1));
    std::string formula = "formula " + std::to_string(n + 1);
    if (rows.line[k] != 0)
        return s.fail(line, "node number " + std::to_string(k) +
                                " is used twice in " + formula);
    Node f;
    std::string of = " of node " + std::to_string(k);
    int cmpLine, boundLine, opLine;
    if (!word(s, f.cmp, cmpLine, "the cmp" + of))
        return false;
    if (f.cmp != "0" && f.cmp != "<" && f.cmp != "<=" && f.cmp != ">" &&
        f.cmp != ">=")
        return s.fail(cmpLine, "cmp " + quote(f.cmp) + of +
                                   " is not one of 0, <, <=, >, >=");
    if (!integer(s, f.bound, boundLine, "the bound" + of))
        return false;
    if (f.bound < -1)
        return s.fail(boundLine, "bound " + std::to_string(f.bound) + of +
                                     " is below -1");
    if (!name(s, f.op, opLine, OP_LEN, "operator"))
        return false;
    Operands operands = operandsOf(f.op);
    if (operands == UNKNOWN)
        return s.fail(opLine, "unknown operator " + quote(f.op));
    if (f.cmp != "0" && !timedForm(f.op))
        return s.fail(cmpLine, "cmp " + quote(f.cmp) + " on " + quote(f.op) +
                                   ", which takes no time bound");
    if (!child(s, rows, k, "left", f.left) ||
        !child(s, rows, k, "right", f.right))
        return false;
    std::string node = formula + " node " + std::to_string(k) + ": " +
                       quote(f.op);
    if (operands == BOTH && f.left == 0)
        return s.fail(line, node + " has no left operand");
    if (operands != NONE && f.right == 0)
        return s.fail(line, node + " has no right operand");
    rows.node[k] = f;
    rows.line[k] = line;
    rows.last = k;
    return true;
}

// Node rows up to '#' (another formula follows) or '@'; the last row is the
// root, and the search for x visits every node from 1 to the root.
bool readFormula(Input& s, Net& net, int& end) {
    if (!header(s, "latter_formula"))
        return false;
    int n = static_cast<int>(net.formulas.size());
    std::string formula = "formula " + std::to_string(n + 1);
    Rows rows;
    int line;
    for (;;) {
        end = s.skipBlanks();
        line = s.line();
        if (end == EOF)
            return s.failAtEnd(formula + " has no closing '#' or '@'");
        if (end == '#' || end == '@') {
            s.take();
            break;
        }
        if (!readNode(s, n, rows))
            return false;
    }
    if (end == '#' && n == MAX_FORMULAS - 1)
        return s.fail(line, "more than " + std::to_string(MAX_FORMULAS) +
                                " formulas");
    int root = rows.last;
    if (root == 0)
        return s.fail(line, formula + " has no node rows");
    for (int k = root + 1; k < MAX_NODES; ++k)
        if (rows.line[k] != 0)
            return s.fail(rows.line[k], "node number " + std::to_string(k) +
                                            " is greater than the root's "
                                            "number " + std::to_string(root));
    for (int k = 1; k < root; ++k)
        if (rows.line[k] == 0)
            return s.fail(rows.line[root],
                          formula + " node " + std::to_string(k) +
                              " has no row: nodes must be numbered 1.." +
                              std::to_string(root) + " without gaps");
    net.formulas.push_back(
        Formula{std::vector<Node>(rows.node.begin(),
                                  rows.node.begin() + root + 1)});
    return true;
}

bool readFormulas(Input& s, Net& net) {
    for (;;) {
        int end;
        if (!readFormula(s, net, end))
            return false;
        if (end == '@')
            return true;
    }
}

} // namespace

bool readNet(std::istream& in, const std::string& fileName, std::ostream& err,
             Net& net) {
    net = Net{};
    Input s(in, fileName, err);
    std::vector<Listed> listed;
    if (readTransitions(s, net, listed) && readPlaces(s, net) &&
        listsNamePlaces(s, net, listed) && readFormulas(s, net))
        s.readRest();
    return !s.failed();
}
