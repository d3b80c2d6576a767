// dd.h: the decision-diagram adapter, the only door to the BDD package
// (BuDDy). Sets of markings are BDD values: reference-counted handles of the
// one package session, compared by node identity.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace dd {

class BDD {
public:
    BDD();                          // an empty handle, assigned later
    // Copies hold a reference, moves pass it on; the two constants need
    // none, so the hot paths that meet them call nothing.
    BDD(const BDD& other) : root(other.root), session(other.session) {
        if (root > 1)
            hold();
    }
    BDD(BDD&& other) noexcept : root(other.root), session(other.session) {
        other.root = -1;
    }
    BDD& operator=(const BDD& other) {
        BDD copy(other);
        return *this = std::move(copy);
    }
    BDD& operator=(BDD&& other) noexcept {
        std::swap(root, other.root);        // other releases the old set
        std::swap(session, other.session);
        return *this;
    }
    ~BDD() {
        if (root > 1)
            release();
    }

    BDD operator*(const BDD& b) const;   // conjunction: intersection
    BDD operator+(const BDD& b) const;   // disjunction: union
    BDD operator-(const BDD& b) const;   // a and not b: difference
    BDD operator!() const;               // complement
    BDD& operator*=(const BDD& b);
    BDD& operator+=(const BDD& b);

    // The same set: canonical diagrams of one session are one node. A
    // handle of an earlier session equals no set of the current one.
    bool operator==(const BDD& b) const {
        return root == b.root && session == b.session;
    }
    bool operator!=(const BDD& b) const { return !(*this == b); }
    // a >= b: b implies a, that is, b is a subset of a.
    bool operator>=(const BDD& b) const;
    bool IsZero() const;

    // exists cube . this
    BDD ExistAbstract(const BDD& cube) const;
    // exists cube . (this and b), without building the conjunction
    BDD AndAbstract(const BDD& b, const BDD& cube) const;

    // The root node's number. While some handle holds the node, no other
    // set of the session has this number: a key for memo tables whose
    // entries hold their handles.
    int node() const { return root; }

private:
    explicit BDD(int node);          // takes a fresh result and holds it
    void hold();                     // one more reference, in its session
    void release();                  // one less
    int root;
    int session;                     // the session that made the node
    friend BDD bddOne();
    friend BDD bddZero();
    friend BDD bddVar(int index);
    friend int level(const BDD& f);
    friend BDD high(const BDD& f);
    friend BDD low(const BDD& f);
    friend BDD ite(const BDD& f, const BDD& g, const BDD& h);
    friend BDD simplify(const BDD& f, const BDD& care);
};

// The package for one run: tables sized for the given number of places that
// grow on demand, never any reordering, silent collections. One session is
// current at a time: starting one ends the one before, and the handles of an
// ended session release nothing and equal no set of a later one.
class Session {
public:
    explicit Session(int places = 0);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    int id;
};

// What the program does when the package fails: it has run out of memory,
// or its node table cannot grow. The handler is given the package's
// message and must not return; without one, the message goes to standard
// error and the program exits with status 3.
void onPackageFailure(std::function<void(const char* message)> handler);

// Nodes that the package's table holds room for: the size a run reached.
long tableNodes();

// Declares n more variables, placed last in the order after those declared.
void addVars(int n);
int varCount();

BDD bddOne();
BDD bddZero();
BDD bddVar(int index);      // the variable with this index (and level)

// The parts of a set at its top variable: f = ite(x[level(f)], high(f),
// low(f)). The constants have the level varCount(), below every variable,
// and no parts.
int level(const BDD& f);
BDD high(const BDD& f);
BDD low(const BDD& f);
// ite(f, g, h) = (f and g) or (not f and h)
BDD ite(const BDD& f, const BDD& g, const BDD& h);
// A function that agrees with f wherever care holds, usually with fewer
// nodes than f (restrict): what it is outside care is left to the
// package. With care empty, any function.
BDD simplify(const BDD& f, const BDD& care);

// Calls visit once for each assignment of the first nvars variables that
// satisfies f, with the values by level (1 true, 0 false) and the first
// level whose value differs from the call before (0 at the first call).
void forEachMinterm(
    const BDD& f, int nvars,
    const std::function<void(const std::vector<char>&, int)>& visit);

// A key of four numbers (node numbers among them) for the hash tables that
// walk diagrams.
struct Key4 {
    int a, b, c, d;
    bool operator==(const Key4& k) const {
        return a == k.a && b == k.b && c == k.c && d == k.d;
    }
};
struct Key4Hash {
    std::size_t operator()(const Key4& k) const {
        std::size_t h = std::size_t(k.a) * 0x9E3779B97F4A7C15ull;
        h ^= std::size_t(k.b) + 0x7F4A7C15 + (h << 6) + (h >> 2);
        h ^= std::size_t(k.c) + 0x9E3779B9 + (h << 6) + (h >> 2);
        return h ^ (std::size_t(k.d) << 1);
    }
};

// Number of markings of a set over the first nvars variables, printed as
// printf("%g") prints it. The count is exact however many variables there
// are; beyond the range of a double it keeps the %g form (6 significant
// digits, "e+" and the decimal exponent): 2^2000 prints 1.14813e+602.
std::string countText(const BDD& f, int nvars);
// The same text from a count made exact to the last unit; countText takes
// it where its own 64-bit count cannot decide the text.
std::string exactCountText(const BDD& f, int nvars);

// The base-2 logarithm of the number of markings of a non-empty set, over
// every variable: a size for choosing between algorithms, never printed.
double log2Count(const BDD& f);

// Nodes of a diagram as a package with complemented edges and one constant
// node counts them: the classes {g, not g} among the subfunctions reachable
// from the root, the constants making one class. The cube of five literals
// counts 6.
int nodeCount(const BDD& f);
// nodeCount(f) where it is more than known; else some number at most
// known (a running maximum needs no more).
int nodeCountOver(const BDD& f, int known);

// Nodes of a diagram as the package itself keeps them (no complemented
// edges, the constants not counted): a cheap size for choosing between
// algorithms, never printed.
int packageNodes(const BDD& f);

// Whether ratio times the nodes of small are fewer than those of large,
// nodes as the package itself keeps them (no complemented edges, the
// constants not counted): a cheap size for choosing between algorithms,
// never printed. Each diagram is walked only as far as decides it.
bool fewerNodes(const BDD& small, const BDD& large, int ratio);

// A bound on the work of an attempt that may cost far more than the way
// it replaces: over() once the package has made more than the given
// number of nodes since the bound was set, each step charged by its
// caller counting as one more (a walk that makes no node can still take
// long).
class WorkLimit {
public:
    explicit WorkLimit(long nodes);
    void charge() { ++steps; }
    bool over() const;

private:
    long end;
    long steps = 0;
};

// Bytes that the package holds: its node table and its operation caches.
double memoryInUse();

// Once widened, the package's operation caches have twice their usual
// slots (one per two nodes of the table instead of one per four) until
// this ends. For loops whose every step redoes most of the one before on
// sets that share most of their nodes: there the package's caches are what
// spares the repeated work, and at the usual size the results of one step
// are overwritten before the next asks for them. Resizing empties the
// caches, so it pays only around such a loop, not around single
// operations. widen() does nothing within another one that has widened,
// or while the table holds fewer than 2^19 nodes or more than 2^22: in a
// small table the loop is cheap, and the page faults of the new cache
// memory cost about what it spares (Peterson-PT-2: 30 ms more in 0.33 s);
// over 4 million nodes the wider caches would take 100 MB more.
class WiderCaches {
public:
    WiderCaches();
    ~WiderCaches();
    WiderCaches(const WiderCaches&) = delete;
    WiderCaches& operator=(const WiderCaches&) = delete;

    void widen();       // asked again as the table grows

private:
    int session;
    bool widened = false;
};

}  // namespace dd
