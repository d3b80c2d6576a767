// dd.cc: the adapter over BuDDy. Takes nothing from the engine; every other
// file reaches the package through dd.h only. Each wrapper calls the
// package and returns; the diagram walks behind the report's figures hand
// their arithmetic to count.cc.

// BuDDy calls its node type BDD; rename it so that our handle keeps the name.
#define BDD buddyNode
#include <bdd.h>
#undef BDD
// The C++ layer of the header renames these to its own overloads.
#undef bdd_init
#undef bdd_ithvar
#undef bdd_nithvar

#include "dd.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "count.h"

namespace dd {

namespace {

// nodeCount's record of a node: the walk that met it last, and its class
// (class << 1 | complemented) in that walk
struct NodeClass {
    std::uint32_t walk = 0;
    int id = 0;
};
// nodeCount's nodes of one level, with their children
struct LevelNode {
    int node, low, high;
};
// nodeCount's classes of one level by key, cleared level by level
class LevelClasses {
public:
    // for n keys at most
    void start(std::size_t n) {
        std::size_t size = 16;
        while (size < 2 * n)
            size *= 2;
        if (keys.size() < size) {
            keys.assign(size, FREE);
            ids.resize(size);
        }
        mask = size - 1;
    }
    // the id of key, given id if it has none
    int find(std::uint64_t key, int id) {
        std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
        for (std::size_t s = (h ^ h >> 32) & mask;; s = (s + 1) & mask) {
            if (keys[s] == key)
                return ids[s];
            if (keys[s] == FREE) {
                keys[s] = key;
                ids[s] = id;
                used.push_back(s);
                return id;
            }
        }
    }
    void clear() {
        for (std::size_t s : used)
            keys[s] = FREE;
        used.clear();
    }

private:
    static constexpr std::uint64_t FREE = ~std::uint64_t(0);
    std::vector<std::uint64_t> keys;
    std::vector<int> ids;
    std::vector<std::size_t> used;
    std::size_t mask = 0;
};

// The package handle: which session is current (0: none), how many
// sessions were ever started, and the variables handed out in the current
// one. The package always holds at least one variable: a restart after a
// run that declared none would free its variable tables twice.
struct Package {
    int current = 0;
    int started = 0;
    int declared = 0;
    bool widerCaches = false;   // made wider by a WiderCaches alive now
    std::function<void(const char*)> failure;
    // fewerNodes and nodeCountOver: marks per node of the table, all clear
    // between calls, and the nodes marked by the call under way
    std::vector<unsigned char> seen;
    std::vector<int> marked;
    // nodeCount: by node, the class of each node it walks and the walk
    // that met it last (walks are numbered); the nodes of each level
    std::vector<NodeClass> classOf;
    std::uint32_t walks = 0;
    std::vector<std::vector<LevelNode>> byLevel;
    LevelClasses levelClasses;
    // nodeCount: the stack of its walk
    std::vector<int> nodes;
};
Package package;

// The table starts small and grows on demand: a small run touches only
// the pages it needs (most of a tiny run's time went to page faults while
// tables sized for large runs were set up), and a large one doubles its way
// up in a few collections. Its sizes stay powers of two, whatever the
// start: where the doublings end decides how far the live nodes spread in
// memory, and with it the speed of a long run (a table twice as large made
// one backward fixpoint 1.6 times slower).
const int LEAST_NODES = 1 << 10;
const int MOST_INITIAL_NODES = 1 << 16;
const int NODES_PER_PLACE = 1 << 4;
// The caches come from the ratio, set once the table exists: the first
// allocation stays tiny so that they are set up only once.
const int INITIAL_CACHE = 16;
const int CACHE_RATIO = 4;              // cache slots: one per 4 nodes
const int WIDE_CACHE_RATIO = 2;         // and within WiderCaches, for
const int LEAST_NODES_FOR_WIDER_CACHES = 1 << 19;   // tables of this size
const int MOST_NODES_FOR_WIDER_CACHES = 1 << 22;    // up to this one
const int MAX_INCREASE = 1 << 24;       // nodes added by one growth at most
const int NODE_BYTES = 20;              // one entry of the node table
const int CACHE_ENTRY_BYTES = 16;
// apply, ite, quantification, and-exists, replace, misc
const int CACHES = 6;

void silentCollection(int, bddGbcStat*) {}
void silentResize(int, int) {}

// The package keeps the results of pending recursive calls on a stack of
// its own, sized by the number of variables and allocated uninitialised,
// and it takes a slot before the call whose result fills it. A collection
// during that call marks what the slot holds: in a fresh stack, leftover
// heap bytes, read as a node number (a crash that depends on the heap's
// layout). One conjunction that recurses through every level fills each
// slot with a node number; later leftovers are node numbers too.
void fillPending() {
    int n = bdd_varnum();
    // x[0..n-1] all true, and the same with x[n-1] false: their conjunction
    // descends through every level, one pending result per level held
    int all = bdd_addref(bdd_ithvar(n - 1));
    int most = bdd_addref(bdd_nithvar(n - 1));
    for (int v = n - 2; v >= 0; --v)
        for (int* f : {&all, &most}) {
            int g = bdd_addref(bdd_and(bdd_ithvar(v), *f));
            bdd_delref(*f);
            *f = g;
        }
    bdd_and(all, most);
    bdd_delref(all);
    bdd_delref(most);
}

void packageError(int code) {
    if (package.failure)
        package.failure(bdd_errstring(code));
    std::fprintf(stderr, "BDD package error: %s\n", bdd_errstring(code));
    std::exit(3);
}

void endSession() {
    package.current = 0;
    if (bdd_isrunning())
        bdd_done();
}

bool live(int session) { return session != 0 && session == package.current; }

int initialNodes(int places) {
    int nodes = LEAST_NODES;
    while (nodes < MOST_INITIAL_NODES && nodes / NODES_PER_PLACE < places)
        nodes *= 2;
    return nodes;
}

}  // namespace

Session::Session(int places) : id(++package.started) {
    endSession();
    package.current = id;
    package.widerCaches = false;
    bdd_init(initialNodes(places), INITIAL_CACHE);
    bdd_setvarnum(1);
    package.declared = 0;
    bdd_error_hook(packageError);
    bdd_gbc_hook(silentCollection);
    bdd_resize_hook(silentResize);
    bdd_setcacheratio(CACHE_RATIO);
    bdd_setmaxincrease(MAX_INCREASE);
    bdd_disable_reorder();
    bdd_autoreorder(BDD_REORDER_NONE);
}

Session::~Session() {
    if (package.current == id)
        endSession();
}

// A handle holds a reference only while its session is the current one; the
// constants and empty handles hold none.
BDD::BDD() : root(-1), session(package.current) {}

BDD::BDD(int node) : root(node), session(package.current) {
    bdd_addref(root);
}

void BDD::hold() {
    if (live(session))
        bdd_addref(root);
}

void BDD::release() {
    if (live(session))
        bdd_delref(root);
}

BDD BDD::operator*(const BDD& b) const { return BDD(bdd_and(root, b.root)); }
BDD BDD::operator+(const BDD& b) const { return BDD(bdd_or(root, b.root)); }
BDD BDD::operator-(const BDD& b) const {
    return BDD(bdd_apply(root, b.root, bddop_diff));
}
BDD BDD::operator!() const { return BDD(bdd_not(root)); }
BDD& BDD::operator*=(const BDD& b) { return *this = *this * b; }
BDD& BDD::operator+=(const BDD& b) { return *this = *this + b; }

bool BDD::operator>=(const BDD& b) const {
    return BDD(bdd_apply(b.root, root, bddop_diff)).IsZero();
}

bool BDD::IsZero() const { return root == 0; }

BDD BDD::ExistAbstract(const BDD& cube) const {
    return BDD(bdd_exist(root, cube.root));
}

BDD BDD::AndAbstract(const BDD& b, const BDD& cube) const {
    return BDD(bdd_appex(root, b.root, bddop_and, cube.root));
}

int level(const BDD& f) {
    return f.root < 2 ? bdd_varnum() : bdd_var2level(bdd_var(f.root));
}
BDD high(const BDD& f) { return BDD(bdd_high(f.root)); }
BDD low(const BDD& f) { return BDD(bdd_low(f.root)); }
BDD ite(const BDD& f, const BDD& g, const BDD& h) {
    return BDD(bdd_ite(f.root, g.root, h.root));
}

BDD simplify(const BDD& f, const BDD& care) {
    return BDD(bdd_simplify(f.root, care.root));
}

void onPackageFailure(std::function<void(const char*)> handler) {
    package.failure = std::move(handler);
}

long tableNodes() { return bdd_isrunning() ? long(bdd_getallocnum()) : 0; }

void addVars(int n) {
    if (n <= 0)
        return;
    package.declared += n;
    if (package.declared > bdd_varnum()) {
        bdd_extvarnum(package.declared - bdd_varnum());
        fillPending();
    }
}

int varCount() { return package.declared; }

BDD bddOne() { return BDD(1); }
BDD bddZero() { return BDD(0); }
BDD bddVar(int index) { return BDD(bdd_ithvar(index)); }

namespace {

int levelOf(int node, int nvars) {
    return node < 2 ? nvars : bdd_var2level(bdd_var(node));
}

// A table from keys to values, open addressing with linear probing over
// the keys and the index of each value; the values lie side by side in the
// order they came. The walks below visit millions of nodes, and a
// node-based map spends most of their time allocating (and page faults
// cost much on the machines measured: the slots stay small).
template <class Key, class T, class Hash>
class FlatMap {
public:
    explicit FlatMap(Key empty) : free(empty), slots(1024, {empty, 0u}) {}

    // The value of key, or null.
    T* find(const Key& key) {
        for (std::size_t s = slot(key);; s = (s + 1) & (slots.size() - 1)) {
            if (slots[s].first == key)
                return &values[slots[s].second];
            if (slots[s].first == free)
                return nullptr;
        }
    }
    // The value of key, added as value if it has none.
    T& emplace(const Key& key, T value) {
        if (2 * (values.size() + 1) > slots.size())
            grow();
        std::size_t s = slot(key);
        for (; !(slots[s].first == free); s = (s + 1) & (slots.size() - 1))
            if (slots[s].first == key)
                return values[slots[s].second];
        slots[s] = {key, std::uint32_t(values.size())};
        values.push_back(std::move(value));
        return values.back();
    }
    std::size_t size() const { return values.size(); }
    // Room for n keys without growing, asked before any key is added.
    void reserve(std::size_t n) {
        assert(values.empty());
        values.reserve(n);
        if (slots.size() >= 2 * n)
            return;
        int bits = 64 - shift;
        while ((std::size_t(1) << bits) < 2 * n)
            ++bits;
        shift = 64 - bits + 1;          // grow() doubles once more
        slots.assign(std::size_t(1) << (bits - 1), {free, 0u});
        grow();
    }

private:
    // the top bits of the product: the best mixed
    std::size_t slot(const Key& key) const {
        return std::size_t(std::uint64_t(Hash()(key)) *
                           0x9E3779B97F4A7C15ull >> shift);
    }
    void grow() {
        std::vector<std::pair<Key, std::uint32_t>> old(slots.size() * 2,
                                                       {free, 0u});
        old.swap(slots);
        --shift;
        for (const auto& entry : old) {
            if (entry.first == free)
                continue;
            std::size_t s = slot(entry.first);
            while (!(slots[s].first == free))
                s = (s + 1) & (slots.size() - 1);
            slots[s] = entry;
        }
    }

    Key free;
    std::vector<std::pair<Key, std::uint32_t>> slots;   // keys, value index
    std::vector<T> values;
    int shift = 64 - 10;                // 2^(64 - shift) slots
};

// Values of every node below root, children first, each node once:
// value(node) = make(node, value(low), value(high)); the constants' values
// are given. No recursion: diagrams may be 40000 levels deep.
template <class T, class Make>
T bottomUp(int root, T zero, T one, Make make) {
    FlatMap<int, T, std::hash<int>> memo(-1);
    memo.reserve(std::size_t(bdd_nodecount(root)) + 2);
    memo.emplace(0, std::move(zero));
    memo.emplace(1, std::move(one));
    std::vector<int> stack{root};
    while (!stack.empty()) {
        int node = stack.back();
        if (memo.find(node)) {
            stack.pop_back();
            continue;
        }
        int lo = bdd_low(node), hi = bdd_high(node);
        T* l = memo.find(lo);
        T* h = memo.find(hi);
        if (!l || !h) {
            if (!l)
                stack.push_back(lo);
            if (!h)
                stack.push_back(hi);
            continue;
        }
        T value = make(node, *l, *h);
        memo.emplace(node, std::move(value));
        stack.pop_back();
    }
    return std::move(*memo.find(root));
}

// The levels an edge from node to child skips: the count below the child
// doubles once for each.
int skipped(int node, int child, int nvars) {
    return levelOf(child, nvars) - levelOf(node, nvars) - 1;
}

}  // namespace

// count(f) over levels [level(f), nvars): each edge that skips levels
// doubles the count once per skipped level.
std::string exactCountText(const BDD& f, int nvars) {
    using count::Nat;
    Nat below = bottomUp<Nat>(f.node(), Nat(), Nat{1},
        [&](int node, const Nat& lo, const Nat& hi) {
            Nat sum;
            count::addShifted(sum, lo, skipped(node, bdd_low(node), nvars));
            count::addShifted(sum, hi, skipped(node, bdd_high(node), nvars));
            return sum;
        });
    Nat total;
    count::addShifted(total, below, levelOf(f.node(), nvars));
    return count::natText(total);
}

// The count with 64-bit precision: each level adds at most one rounding,
// so the result lies within (nvars + 2) * 2^-63 of the exact count, and
// its text is the exact count's unless that lies at a rounding boundary of
// the text; then the count is made exact.
std::string countText(const BDD& f, int nvars) {
    using count::Approx;
    Approx below = bottomUp<Approx>(f.node(), Approx(), Approx{0.5L, 1},
        [&](int node, const Approx& lo, const Approx& hi) {
            return count::plus(
                count::scaled(lo, skipped(node, bdd_low(node), nvars)),
                count::scaled(hi, skipped(node, bdd_high(node), nvars)));
        });
    Approx total = count::scaled(below, levelOf(f.node(), nvars));
    std::string text =
        count::approxText(total, (nvars + 4) * std::ldexp(1.0L, -62));
    return text.empty() ? exactCountText(f, nvars) : text;
}

namespace {

struct Minterms {
    int nvars;
    const std::function<void(const std::vector<char>&, int)>& visit;
    std::vector<char> value;
    int changed = 0;            // the first level set since the last visit

    void set(int v, char x) {
        if (value[v] != x) {
            value[v] = x;
            changed = std::min(changed, v);
        }
    }

    // the assignments below level v of the function at node, above it the
    // values set
    void walk(int node, int v) {
        if (node == 0)
            return;
        if (v == nvars) {
            visit(value, changed);
            changed = nvars;
            return;
        }
        bool skipped = levelOf(node, nvars) > v;
        set(v, 1);
        walk(skipped ? node : bdd_high(node), v + 1);
        set(v, 0);
        walk(skipped ? node : bdd_low(node), v + 1);
    }
};

}  // namespace

void forEachMinterm(
    const BDD& f, int nvars,
    const std::function<void(const std::vector<char>&, int)>& visit) {
    Minterms m{nvars, visit, std::vector<char>(nvars, 0)};
    m.walk(f.node(), 0);
}

// A complemented-edge package keeps the then-edge regular: the node of f is
// that of not f, keyed by (variable, class of then, class of else, whether
// else is complemented relative to then). The walk gathers the nodes level
// by level; the classes are then made from the lowest level up, each level
// with a table of its own, small enough to stay in the cache.
int nodeCount(const BDD& f) {
    if (f.node() < 2)
        return 1;
    std::vector<NodeClass>& classOf = package.classOf;
    classOf.resize(std::max<std::size_t>(classOf.size(), bdd_getallocnum()));
    if (++package.walks == 0) {         // the stamps wrap: start afresh
        std::fill(classOf.begin(), classOf.end(), NodeClass{});
        package.walks = 1;
    }
    const std::uint32_t walk = package.walks;
    std::vector<std::vector<LevelNode>>& byLevel = package.byLevel;
    byLevel.resize(std::max<std::size_t>(byLevel.size(), bdd_varnum()));
    std::vector<int>& stack = package.nodes;
    stack.assign(1, f.node());
    classOf[f.node()].walk = walk;
    while (!stack.empty()) {
        int node = stack.back();
        stack.pop_back();
        LevelNode n{node, bdd_low(node), bdd_high(node)};
        byLevel[bdd_var(node)].push_back(n);
        for (int child : {n.low, n.high})
            if (child > 1 && classOf[child].walk != walk) {
                classOf[child].walk = walk;
                stack.push_back(child);
            }
    }
    // (class, complemented) of a node met: class 0 is that of the
    // constants, 0 the complement of 1
    auto of = [&](int node) {
        return node < 2 ? std::pair<int, int>{0, node == 0}
                        : std::pair<int, int>{classOf[node].id >> 1,
                                              classOf[node].id & 1};
    };
    int classes = 0;
    LevelClasses& level = package.levelClasses;
    for (std::size_t v = byLevel.size(); v-- > 0;) {
        std::vector<LevelNode>& nodes = byLevel[v];
        if (nodes.empty())
            continue;
        level.start(nodes.size());
        for (const LevelNode& n : nodes) {
            auto lo = of(n.low), hi = of(n.high);
            std::uint64_t key = std::uint64_t(hi.first) << 32 |
                                std::uint64_t(lo.first) << 1 |
                                std::uint64_t(lo.second ^ hi.second);
            int id = level.find(key, classes + 1);
            if (id == classes + 1)
                ++classes;
            classOf[n.node].id = id << 1 | hi.second;
        }
        level.clear();
        nodes.clear();
    }
    return classes + 1;
}

namespace {

long producedNodes() {
    bddStat stat;
    bdd_stats(&stat);
    return stat.produced;
}

}  // namespace

WorkLimit::WorkLimit(long nodes) : end(producedNodes() + nodes) {}

bool WorkLimit::over() const { return producedNodes() + steps > end; }

int packageNodes(const BDD& f) { return bdd_nodecount(f.node()); }

namespace {

// A walk through the nodes of one diagram, a node at a time, that marks
// the nodes it has met with its own bit.
struct Walk {
    std::vector<int> stack;
    unsigned char bit;
    long nodes = 0;             // met so far
    bool done = false;

    void step(std::vector<unsigned char>& seen, std::vector<int>& marked) {
        while (!stack.empty()) {
            int node = stack.back();
            stack.pop_back();
            if (node < 2 || (seen[node] & bit))  // a constant, or met before
                continue;
            if (!seen[node])
                marked.push_back(node);
            seen[node] |= bit;
            ++nodes;
            stack.push_back(bdd_low(node));
            stack.push_back(bdd_high(node));
            return;
        }
        done = true;
    }
};

}  // namespace

// The two walks go in step, ratio nodes of large to one of small, and stop
// as soon as the counts so far decide; the marks are cleared before the
// answer returns.
bool fewerNodes(const BDD& small, const BDD& large, int ratio) {
    std::vector<unsigned char>& seen = package.seen;
    std::vector<int>& marked = package.marked;
    seen.resize(std::max<std::size_t>(seen.size(), bdd_getallocnum()));
    marked.clear();
    Walk s{{small.node()}, 1}, l{{large.node()}, 2};
    bool fewer;
    for (;;) {
        if (s.done && ratio * s.nodes < l.nodes) {
            fewer = true;
            break;
        }
        if (l.done && ratio * s.nodes >= l.nodes) {
            fewer = false;
            break;
        }
        if (!l.done && (l.nodes <= ratio * s.nodes || s.done))
            l.step(seen, marked);
        else
            s.step(seen, marked);
    }
    for (int node : marked)
        seen[node] = 0;
    return fewer;
}

// Where the package's own nodes of f, with the constants' class, are at
// most `known`, so is the count: the walk that tells stops as soon as it
// has met more.
int nodeCountOver(const BDD& f, int known) {
    std::vector<unsigned char>& seen = package.seen;
    std::vector<int>& marked = package.marked;
    seen.resize(std::max<std::size_t>(seen.size(), bdd_getallocnum()));
    marked.clear();
    Walk w{{f.node()}, 1};
    while (!w.done && w.nodes + 1 <= known)
        w.step(seen, marked);
    for (int node : marked)
        seen[node] = 0;
    return w.nodes + 1 > known ? nodeCount(f) : known;
}

WiderCaches::WiderCaches() : session(package.current) {}

void WiderCaches::widen() {
    if (widened || !live(session) || package.widerCaches ||
        bdd_getallocnum() < LEAST_NODES_FOR_WIDER_CACHES ||
        bdd_getallocnum() > MOST_NODES_FOR_WIDER_CACHES)
        return;
    package.widerCaches = true;
    widened = true;
    bdd_setcacheratio(WIDE_CACHE_RATIO);
}

WiderCaches::~WiderCaches() {
    if (!widened || !live(session))
        return;
    package.widerCaches = false;
    bdd_setcacheratio(CACHE_RATIO);
}

double log2Count(const BDD& f) { return bdd_satcountln(f.node()); }

double memoryInUse() {
    bddStat s;
    bdd_stats(&s);
    return double(s.nodenum) * NODE_BYTES +
           double(s.cachesize) * CACHE_ENTRY_BYTES * CACHES;
}

}  // namespace dd
