// scan.cc: the reading conventions of the net files and the sections that
// the labelled-net and the token-net formats share (transitions, place
// numbering, formulas). Takes the whole file as text; leaves the model's
// transitions, places (the rows' numbers and names) and formula roots.
// Everything it accepts is within the capacities.

#include "scan.h"

#include <cctype>
#include <cstdio>
#include <climits>
#include <new>
#include <unordered_set>

#include "ops.h"

Scanner::Scanner(std::string text_, std::string program, std::string file_,
                 std::ostream& err_)
    : text(std::move(text_)), prog(std::move(program)),
      file(std::move(file_)), err(err_) {}

int Scanner::get() {
    if (pos >= text.size()) {
        ++pos;                  // so that unget() after EOF stays at the end
        return EOF;
    }
    unsigned char c = text[pos++];
    if (c == '\n')
        ++lineNo;
    return c;
}

void Scanner::unget() {
    --pos;
    if (pos < text.size() && text[pos] == '\n')
        --lineNo;
}

int Scanner::getNonBlank() {
    int c;
    do
        c = get();
    while (c != EOF && std::isspace(c));
    tokenLine = c == EOF ? endLine() : lineNo;
    return c;
}

// The end of the file is reported on its last line that holds anything.
int Scanner::endLine() {
    if (!lastLine) {
        std::size_t end = text.find_last_not_of(" \t\r\n\f\v");
        lastLine = 1;
        if (end != std::string::npos)
            for (std::size_t i = 0; i < end; ++i)
                lastLine += text[i] == '\n';
    }
    return lastLine;
}

bool Scanner::takeWord(const char* s) {
    std::size_t n = std::char_traits<char>::length(s);
    if (text.compare(pos, n, s) != 0)
        return false;
    if (pos + n < text.size() && !std::isspace((unsigned char)text[pos + n]))
        return false;
    pos += n;
    return true;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string charText(int c) {
    if (c == EOF)
        return "the end of the file";
    return "'" + std::string(1, char(c)) + "'";
}

bool Scanner::failAt(int line, const std::string& what) {
    err << prog << ": " << file << ':' << line << ": " << what << '\n';
    return false;
}

bool Scanner::fail(const std::string& what) { return failAt(tokenLine, what); }

bool Scanner::number(int& value, const char* what) {
    int c = getNonBlank();
    std::string digits;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        digits += char(c);
        c = get();
    }
    long long v = 0;
    bool any = false;
    while (c != EOF && std::isdigit(c)) {
        digits += char(c);
        v = v * 10 + (c - '0');
        if (v > INT_MAX)
            return fail(std::string(what) + " is too large: " +
                        quoted(digits + "..."));
        any = true;
        c = get();
    }
    if (!any) {
        if (c == EOF && digits.empty())
            return fail("expected " + std::string(what) +
                        ", found the end of the file");
        // the whole token, so that the message shows what stands there
        std::string token = digits;
        while (c != EOF && !std::isspace(c)) {
            token += char(c);
            c = get();
        }
        return fail("expected " + std::string(what) + ", found " +
                    quoted(token));
    }
    unget();
    value = int(negative ? -v : v);
    return true;
}

bool Scanner::flag(bool& value, const char* what) {
    int v;
    if (!number(v, what))
        return false;
    if (v != 0 && v != 1)
        return fail(std::string(what) + " must be 0 or 1, found " +
                    std::to_string(v));
    value = v == 1;
    return true;
}

bool Scanner::word(std::string& w, int maxLength, const char* what) {
    int c = getNonBlank();
    if (c == EOF)
        return fail("expected " + std::string(what) +
                    ", found the end of the file");
    w.clear();
    while (c != EOF && !std::isspace(c)) {
        w += char(c);
        c = get();
    }
    unget();
    if (int(w.size()) > maxLength)
        return fail(std::string(what) + " " + quoted(w) + " is longer than " +
                    std::to_string(maxLength) + " characters");
    return true;
}

// Header words are compared in pieces of at most 19 characters: a longer
// word counts as several words.
bool Scanner::skipTo(const char* keyword) {
    for (;;) {
        int c = getNonBlank();
        if (c == EOF)
            return fail("missing keyword " + quoted(keyword));
        std::string piece;
        while (c != EOF && !std::isspace(c) && piece.size() < 19) {
            piece += char(c);
            c = get();
        }
        unget();
        if (piece == keyword)
            return true;
    }
}

// The character after an item: '.' ends the list; a digit or a sign would
// run two items together, so it cannot separate them.
bool Scanner::separator(int& c, const char* what, int item) {
    c = getNonBlank();
    if (c == EOF)
        return fail(std::string(what) + " has no closing '.'");
    if (std::isdigit(c) || c == '+' || c == '-')
        return fail(std::string(what) + ": expected a separator or '.' after " +
                    std::to_string(item) + ", found " + charText(c));
    return true;
}

bool Scanner::placeList(std::vector<int>& list, const char* what) {
    list.clear();
    int c = getNonBlank();
    if (c == '.')
        return true;
    unget();
    do {
        int q;
        if (!number(q, "a place number"))
            return false;
        if (int(list.size()) == MAX_LIST)
            return fail(std::string(what) + " has more than " +
                        std::to_string(MAX_LIST) + " places");
        list.push_back(q);
        if (!separator(c, what, q))
            return false;
    } while (c != '.');
    return true;
}

// Each agent number follows one character, a letter: a1,a2. is 1, 2.
bool Scanner::agentList(std::vector<int>& list, const char* what) {
    list.clear();
    int c;
    do {
        c = getNonBlank();
        if (c == EOF)
            return fail(std::string(what) + " has no closing '.'");
        if (std::isdigit(c) || c == '+' || c == '-')
            return fail(std::string(what) +
                        ": expected a letter before the agent number, found " +
                        charText(c));
        int a;
        if (!number(a, "an agent number"))
            return false;
        if (a <= 0)
            return fail(std::string(what) + ": agent number " +
                        std::to_string(a) + " is not positive");
        if (int(list.size()) == MAX_AGENTS)
            return fail(std::string(what) + " has more than " +
                        std::to_string(MAX_AGENTS) + " agents");
        list.push_back(a);
        if (!separator(c, what, a))
            return false;
    } while (c != '.');
    return true;
}

// Rows until '@'; after the last row the capacity allows, the section ends
// without its '@' and the place header's search skips what follows.
bool readTransitions(Scanner& in, Model& model, ListedPlaces& listed) {
    if (!in.skipTo("postset"))
        return false;
    while (model.transitionCount() < MAX_TRANSITIONS) {
        int c = in.getNonBlank();
        if (c == '@')
            return true;
        if (c == EOF)
            return in.fail("transition rows have no closing '@'");
        in.unget();
        transition tr;
        if (!in.word(tr.name, TRANSITION_NAME, "transition name"))
            return false;
        int line = in.line();
        std::string pre = "input list of transition " + tr.name;
        std::string post = "output list of transition " + tr.name;
        if (!in.placeList(tr.pre, pre.c_str()) ||
            !in.placeList(tr.post, post.c_str()))
            return false;
        int index = model.transitionCount();
        for (int q : tr.pre)
            listed.push_back({q, line, index, true});
        for (int q : tr.post)
            listed.push_back({q, line, index, false});
        model.transitions.push_back(std::move(tr));
    }
    return true;
}

namespace {

// The place number and the name of a place row; the number must be a new
// one within the capacity.
bool placeRow(Scanner& in, Model& model, int& q) {
    if (!in.number(q, "a place number"))
        return false;
    if (q < 0 || q >= MAX_PLACES)
        return in.fail("place number " + std::to_string(q) +
                       " is outside 0.." + std::to_string(MAX_PLACES - 1));
    std::vector<place>& p = model.places;
    if (q >= int(p.size()))
        p.resize(q + 1);
    if (!p[q].name.empty())
        return in.fail("place number " + std::to_string(q) +
                       " is given a second row");
    return in.word(p[q].name, PLACE_NAME, "place name");
}

bool checkArcs(Scanner& in, const Model& model, const ListedPlaces& listed) {
    int n = model.placeCount();
    for (const ListedPlace& arc : listed) {
        if (arc.place >= 0 && arc.place < n)
            continue;
        const transition& tr = model.transitions[arc.transition];
        return in.failAt(arc.line,
                         "transition " + tr.name + ": " +
                             (arc.input ? "input" : "output") + " place " +
                             std::to_string(arc.place) +
                             " is not a place of the net" +
                             (n ? " (0.." + std::to_string(n - 1) + ")"
                                : " (it has none)"));
    }
    return true;
}

}  // namespace

// With every number new, the rows number the places 0..rows-1 exactly when
// no number reaches rows.
bool readPlaces(Scanner& in, Model& model, const char* keyword,
                const PlaceRest& rest, const ListedPlaces& listed) {
    if (!in.skipTo(keyword))
        return false;
    int rows = 0;
    for (;;) {
        int c = in.getNonBlank();
        if (c == '@')
            break;
        if (c == EOF)
            return in.fail("place rows have no closing '@'");
        in.unget();
        int q;
        if (!placeRow(in, model, q) || !rest(in, q))
            return false;
        ++rows;
    }
    if (model.placeCount() > rows) {
        int missing = 0;
        while (!model.places[missing].name.empty())
            ++missing;
        return in.fail("place " + std::to_string(missing) +
                       " has no row: places must be numbered 0.." +
                       std::to_string(rows - 1) + " without gaps");
    }
    return checkArcs(in, model, listed);
}

namespace {

// The node read last under each index, also across formulas: an index of
// an earlier formula can be named again.
using NodesByIndex = std::vector<formula*>;

bool childIndex(Scanner& in, const NodesByIndex& byIndex, int own,
                formula*& child, const char* side) {
    int c;
    if (!in.number(c, side))
        return false;
    if (c == 0) {
        child = nullptr;
        return true;
    }
    if (c < 1 || c > MAX_NODE_INDEX)
        return in.fail(std::string(side) + " " + std::to_string(c) +
                       " is outside 1.." + std::to_string(MAX_NODE_INDEX));
    if (c == own)
        return in.fail("node " + std::to_string(own) +
                       " names itself as its " + side);
    if (!byIndex[c])
        return in.fail(std::string(side) + " " + std::to_string(c) +
                       ": no node has been read under this index");
    child = byIndex[c];
    return true;
}

bool readNode(Scanner& in, Model& model, NodesByIndex& byIndex,
              formula*& node) {
    int index;
    if (!in.number(index, "a node index"))
        return false;
    if (index < 1 || index > MAX_NODE_INDEX)
        return in.fail("node index " + std::to_string(index) +
                       " is outside 1.." + std::to_string(MAX_NODE_INDEX));
    int line = in.line();
    std::string op;
    formula *left, *right;
    if (!in.word(op, OP_TEXT, "node text") ||
        !childIndex(in, byIndex, index, left, "left child") ||
        !childIndex(in, byIndex, index, right, "right child"))
        return false;
    node = new (std::nothrow) formula;
    if (!node) {
        std::puts("Memory allocation failed!");
        return false;
    }
    model.nodes.emplace_back(node);
    node->op = op;
    node->left = left;
    node->right = right;
    node->index = index;
    node->line = line;
    byIndex[index] = node;
    return true;
}

}  // namespace

// One character decides whether formulas follow: '@' or the end of the
// file says none; anything else is the first character of the first header.
bool readFormulas(Scanner& in, Model& model) {
    int c = in.getNonBlank();
    if (c == '@' || c == EOF)
        return true;
    NodesByIndex byIndex(MAX_NODE_INDEX + 1, nullptr);
    // A header that begins with the keyword itself has just lost its 'l'.
    bool atKeyword = c == 'l' && in.takeWord("atter_formula");
    for (;;) {
        int number = int(model.roots.size()) + 1;
        if (number > MAX_FORMULAS)
            return in.fail("more than " + std::to_string(MAX_FORMULAS) +
                           " formulas");
        if (!atKeyword && !in.skipTo("latter_formula"))
            return false;
        atKeyword = false;
        formula* last = nullptr;
        int rows = 0;
        for (;;) {
            c = in.getNonBlank();
            if (c == '#' || c == '@')
                break;
            if (c == EOF)
                return in.fail("formula " + std::to_string(number) +
                               " has no closing '#' or '@'");
            if (rows == MAX_NODE_INDEX)
                return in.fail("formula " + std::to_string(number) +
                               " has more than " +
                               std::to_string(MAX_NODE_INDEX) + " node rows");
            in.unget();
            if (!readNode(in, model, byIndex, last))
                return false;
            ++rows;
        }
        if (!last)
            return in.fail("formula " + std::to_string(number) +
                           " has no node rows");
        model.roots.push_back(last);
        if (c == '@')
            return true;
    }
}

namespace {

// What each operator reads: its right operand, both, or none; AND reads the
// left operand of every node of its right chain.
bool checkNode(Scanner& in, const formula* f, int number, bool knowledge,
               std::vector<const formula*>& todo) {
    Op op = classify(f, knowledge);
    auto missing = [&](const char* side) {
        return in.failAt(f->line, "formula " + std::to_string(number) +
                                      " node " + std::to_string(f->index) +
                                      ": " + quoted(f->op) + " has no " +
                                      side + " operand");
    };
    switch (op) {
    case Op::True:
    case Op::DeadL:
    case Op::Prop:
        return true;
    case Op::And:
    case Op::Or:
    case Op::Rarrow:
    case Op::EU:
    case Op::AU:
        if (!f->left)
            return missing("left");
        if (!f->right)
            return missing("right");
        todo.push_back(f->right);
        todo.push_back(f->left);
        return true;
    case Op::AndChain:
        for (const formula* n = f; n; n = n->right) {
            if (!n->left)
                return in.failAt(n->line,
                                 "formula " + std::to_string(number) +
                                     " node " + std::to_string(n->index) +
                                     ": a node of the AND chain of node " +
                                     std::to_string(f->index) +
                                     " has no left operand");
            todo.push_back(n->left);
        }
        return true;
    case Op::K:
        if (f->op.size() < 3)
            return in.failAt(f->line, "formula " + std::to_string(number) +
                                          " node " + std::to_string(f->index) +
                                          ": " + quoted(f->op) +
                                          " names no agent");
        [[fallthrough]];
    default:
        if (!f->right)
            return missing("right");
        todo.push_back(f->right);
        return true;
    }
}

}  // namespace

// Walks each tree from its root as the evaluator will, each node once.
bool checkFormulas(Scanner& in, const Model& model, bool knowledge) {
    for (std::size_t j = 0; j < model.roots.size(); ++j) {
        std::unordered_set<const formula*> seen;
        std::vector<const formula*> todo{model.roots[j]};
        while (!todo.empty()) {
            const formula* f = todo.back();
            todo.pop_back();
            if (!seen.insert(f).second)
                continue;
            if (!checkNode(in, f, int(j) + 1, knowledge, todo))
                return false;
        }
    }
    return true;
}
