// scan.cc: the reading conventions of the net files and the sections that
// the labelled-net and the token-net formats share (transitions, place
// numbering, formulas). Takes the file a chunk at a time, holding no more
// of it than the chunk; leaves the model's transitions, places (the rows'
// numbers and names) and formula roots. Everything it accepts is within
// the capacities.

#include "scan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <climits>
#include <memory>
#include <unordered_set>

#include "ops.h"

namespace {

const std::size_t CHUNK = 1 << 16;      // read from the file at a time
const std::size_t SHOWN = 32;           // bytes of input text in a message

}  // namespace

Scanner::Scanner(std::istream& in, std::string program, std::string file_,
                 std::ostream& err_, long long maxBytes_)
    : src(in), prog(std::move(program)), file(std::move(file_)), err(err_),
      maxBytes(maxBytes_), buf(CHUNK) {}

Scanner::Scanner(const std::string& text, std::string program,
                 std::string file_, std::ostream& err_, long long maxBytes_)
    : owned(new std::istringstream(text)), src(*owned),
      prog(std::move(program)), file(std::move(file_)), err(err_),
      maxBytes(maxBytes_), buf(CHUNK) {}

namespace {

// White space as the C locale has it, without a library call per byte.
bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// At least need characters not yet taken, as far as the file has them; the
// character taken last stays in the buffer for unget(), and the head of a
// word whose start leaves it is kept for a message.
bool Scanner::fill(std::size_t need) {
    if (end - pos >= need)
        return true;
    std::size_t keep = pos > 0 ? pos - 1 : 0;
    if (wordLength > 0 && !headKept && wordStart < keep) {
        std::size_t stop = std::min(end, wordStart + SHOWN + 1);
        wordHead.assign(buf.begin() + std::ptrdiff_t(wordStart),
                        buf.begin() + std::ptrdiff_t(stop));
        headKept = true;
    }
    std::copy(buf.begin() + std::ptrdiff_t(keep),
              buf.begin() + std::ptrdiff_t(end), buf.begin());
    pos -= keep;
    end -= keep;
    wordStart -= std::min(wordStart, keep);
    if (buf.size() < end + need)
        buf.resize(end + need + CHUNK);
    while (end - pos < need && !drained) {
        src.read(buf.data() + end, std::streamsize(buf.size() - end));
        std::size_t got = std::size_t(src.gcount());
        end += got;
        drained = got == 0;
    }
    return end - pos >= need;
}

void Scanner::startWord() {
    wordStart = pos;
    headKept = false;
}

std::string Scanner::currentWord() const {
    if (headKept)
        return wordHead;
    std::size_t stop = std::min(pos, wordStart + SHOWN + 1);
    return std::string(buf.begin() + std::ptrdiff_t(wordStart),
                       buf.begin() + std::ptrdiff_t(stop));
}

// White space, a new chunk, the end of the file, and each bound: a NUL
// byte, a word too long, a file too large, refused on the line of the
// character that breaks it.
int Scanner::getSlowly() {
    if (refused || !fill(1)) {
        if (!refused && src.bad())
            fail("the file cannot be read to its end");
        pastEnd = true;
        return EOF;
    }
    pastEnd = false;
    unsigned char c = buf[pos];
    int at = lineNo;
    if (c == '\0')
        failAt(at, "the file holds a NUL byte");
    else if (!blank(c) && wordLength >= MAX_WORD && boundWords)
        failAt(at, "a word is longer than " + std::to_string(MAX_WORD) +
                       " characters: " + quoted(currentWord()));
    else if (bytes >= maxBytes)
        failAt(at, "the file is larger than " + std::to_string(maxBytes) +
                       " bytes");
    if (refused) {
        pastEnd = true;
        return EOF;
    }
    ++pos;
    ++bytes;
    if (blank(c)) {
        if (c == '\n')
            ++lineNo;
        wordBefore = wordLength;        // back, should c be taken back
        wordLength = 0;
    } else {
        if (boundWords && wordLength++ == 0)
            startWord();
        lastContentLine = at;
    }
    return c;
}

void Scanner::unget() {
    if (pastEnd || refused) {
        pastEnd = false;                // EOF is taken back as itself
        return;
    }
    unsigned char c = buf[--pos];
    --bytes;
    if (c == '\n')
        --lineNo;
    if (blank(c))
        wordLength = wordBefore;
    else
        --wordLength;
}

int Scanner::getNonBlank() {
    int c;
    do
        c = get();
    while (c != EOF && blank(c));
    // the end of the file is reported on its last line that holds anything
    tokenLine = c == EOF ? lastContentLine : lineNo;
    return c;
}

bool Scanner::takeWord(const char* s) {
    std::size_t n = std::char_traits<char>::length(s);
    bool longer = fill(n + 1);
    if (refused || end - pos < n ||
        !std::equal(s, s + n, buf.begin() + std::ptrdiff_t(pos)))
        return false;
    if (longer && !blank((unsigned char)buf[pos + n]))
        return false;
    for (std::size_t i = 0; i < n; ++i)
        get();
    return true;
}

bool Scanner::finish() {
    boundWords = false;
    wordLength = 0;
    while (getSlowly() != EOF) {
    }
    return !refused;
}

namespace {

// Each byte outside printable ASCII as \xHH, a backslash doubled: no byte
// of the input can steer the terminal that shows a message.
std::string escaped(const std::string& s, std::size_t most) {
    std::string out;
    for (std::size_t i = 0; i < s.size() && i < most; ++i) {
        unsigned char c = s[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (s.size() > most)
        out += "...";
    return out;
}

}  // namespace

std::string shown(const std::string& s) { return escaped(s, SHOWN); }

std::string escaped(const std::string& s) { return escaped(s, s.size()); }

std::string quoted(const std::string& s) { return "\"" + shown(s) + "\""; }

std::string charText(int c) {
    if (c == EOF)
        return "the end of the file";
    return "'" + shown(std::string(1, char(c))) + "'";
}

// One line per file: after the first refusal the reader only unwinds.
bool Scanner::failAt(int line, const std::string& what) {
    if (refused)
        return false;
    refused = true;
    err << prog << ": " << escaped(file) << ':' << line << ": "
        << what << '\n';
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
        while (c != EOF && !blank(c)) {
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
    while (c != EOF && !blank(c)) {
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
        while (c != EOF && !blank(c) && piece.size() < 19) {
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
bool Scanner::separator(int& c, const std::string& what, int item) {
    c = getNonBlank();
    if (c == EOF)
        return fail(what + " has no closing '.'");
    if (std::isdigit(c) || c == '+' || c == '-')
        return fail(what + ": expected a separator or '.' after " +
                    std::to_string(item) + ", found " + charText(c));
    return true;
}

bool Scanner::placeList(std::vector<int>& list, const std::string& what,
                        std::vector<int>& lines) {
    list.clear();
    lines.clear();
    int c = getNonBlank();
    if (c == '.')
        return true;
    unget();
    do {
        int q;
        if (!number(q, "a place number"))
            return false;
        lines.push_back(tokenLine);
        if (int(list.size()) == MAX_LIST)
            return fail(what + " has more than " + std::to_string(MAX_LIST) +
                        " places");
        list.push_back(q);
        if (!separator(c, what, q))
            return false;
    } while (c != '.');
    return true;
}

// Each agent number follows one character, a letter: a1,a2. is 1, 2.
bool Scanner::agentList(std::vector<int>& list, const std::string& what) {
    list.clear();
    int c;
    do {
        c = getNonBlank();
        if (c == EOF)
            return fail(what + " has no closing '.'");
        if (std::isdigit(c) || c == '+' || c == '-')
            return fail(what +
                        ": expected a letter before the agent number, found " +
                        charText(c));
        int a;
        if (!number(a, "an agent number"))
            return false;
        if (a <= 0)
            return fail(what + ": agent number " + std::to_string(a) +
                        " is not positive");
        if (int(list.size()) == MAX_AGENTS)
            return fail(what + " has more than " +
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
        int index = model.transitionCount();
        for (bool input : {true, false}) {
            std::vector<int>& list = input ? tr.pre : tr.post;
            std::string what = (input ? "pre list of transition "
                                      : "post list of transition ") +
                               shown(tr.name);
            std::vector<int> lines;
            if (!in.placeList(list, what, lines))
                return false;
            for (std::size_t i = 0; i < list.size(); ++i)
                listed.push_back({list[i], lines[i], index, input});
        }
        model.transitions.push_back(std::move(tr));
    }
    return true;
}

namespace {

// The place number and the name of a place row; the number must be a new
// one within the capacity.
bool placeRow(Scanner& in, Model& model, int& q, int& line) {
    if (!in.number(q, "a place number"))
        return false;
    line = in.line();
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
                         std::string(arc.input ? "pre" : "post") +
                             " list of transition " + shown(tr.name) +
                             ": place " + std::to_string(arc.place) +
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
    int highestLine = 0;                // of the row with the highest number
    for (;;) {
        int c = in.getNonBlank();
        if (c == '@')
            break;
        if (c == EOF)
            return in.fail("place rows have no closing '@'");
        in.unget();
        int q, line;
        if (!placeRow(in, model, q, line) || !rest(in, q))
            return false;
        if (q == model.placeCount() - 1)
            highestLine = line;
        ++rows;
    }
    if (model.placeCount() > rows) {
        int missing = 0;
        while (!model.places[missing].name.empty())
            ++missing;
        return in.failAt(highestLine,
                         "place " + std::to_string(missing) +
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
    std::string named = std::string(side) + " " + std::to_string(c) +
                        " of node " + std::to_string(own);
    if (c < 1 || c > MAX_NODE_INDEX)
        return in.fail(named + " is outside 0.." +
                       std::to_string(MAX_NODE_INDEX));
    if (c == own)
        return in.fail("node " + std::to_string(own) +
                       " names itself as its " + side);
    if (!byIndex[c])
        return in.fail(named + " names no node read before it");
    child = byIndex[c];
    return true;
}

bool readNode(Scanner& in, Model& model, NodesByIndex& byIndex,
              formula*& node) {
    int index;
    if (!in.number(index, "a node number"))
        return false;
    if (index < 1 || index > MAX_NODE_INDEX)
        return in.fail("node number " + std::to_string(index) +
                       " is outside 1.." + std::to_string(MAX_NODE_INDEX));
    int line = in.line();
    std::string op;
    formula *left, *right;
    if (!in.word(op, OP_TEXT, "node text") ||
        !childIndex(in, byIndex, index, left, "left child") ||
        !childIndex(in, byIndex, index, right, "right child"))
        return false;
    model.nodes.push_back(std::make_unique<formula>());
    node = model.nodes.back().get();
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
