// dd.cc: the adapter over BuDDy. Takes nothing from the engine; every other
// file reaches the package through dd.h only.

// BuDDy calls its node type BDD; rename it so that our handle keeps the name.
#define BDD buddyNode
#include <bdd.h>
#undef BDD
// The C++ layer of the header renames these to its own overloads.
#undef bdd_init
#undef bdd_ithvar
#undef bdd_nithvar

#include "dd.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dd {

namespace {

// Each start bumps the generation: a handle left over from an earlier
// manager must not release a node of the new one.
int generation = 0;

// Variables handed out since the last start. The package always holds at
// least one: a restart after a run that declared none would free its
// variable tables twice.
int declared = 0;

const int INITIAL_NODES = 1 << 16;
const int INITIAL_CACHE = 1 << 14;
const int CACHE_RATIO = 4;              // cache slots: one per 4 nodes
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
    std::fprintf(stderr, "BDD package error: %s\n", bdd_errstring(code));
    std::exit(1);
}

}  // namespace

// A handle holds a reference only while its generation is the current one.
BDD::BDD() : root(-1), gen(generation) {}

BDD::BDD(int node) : root(node), gen(generation) { bdd_addref(root); }

BDD::BDD(const BDD& other) : root(other.root), gen(other.gen) {
    if (gen == generation)
        bdd_addref(root);
}

BDD& BDD::operator=(const BDD& other) {
    if (other.gen == generation)
        bdd_addref(other.root);
    if (gen == generation)
        bdd_delref(root);
    root = other.root;
    gen = other.gen;
    return *this;
}

BDD::~BDD() {
    if (gen == generation)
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

void start() {
    ++generation;
    if (bdd_isrunning())
        bdd_done();
    bdd_init(INITIAL_NODES, INITIAL_CACHE);
    bdd_setvarnum(1);
    declared = 0;
    bdd_error_hook(packageError);
    bdd_gbc_hook(silentCollection);
    bdd_resize_hook(silentResize);
    bdd_setcacheratio(CACHE_RATIO);
    bdd_setmaxincrease(MAX_INCREASE);
    bdd_disable_reorder();
    bdd_autoreorder(BDD_REORDER_NONE);
}

void addVars(int n) {
    if (n <= 0)
        return;
    declared += n;
    if (declared > bdd_varnum()) {
        bdd_extvarnum(declared - bdd_varnum());
        fillPending();
    }
}

int varCount() { return declared; }

BDD bddOne() { return BDD(1); }
BDD bddZero() { return BDD(0); }
BDD bddVar(int index) { return BDD(bdd_ithvar(index)); }

namespace {

// A natural number of any size, least significant word first, no leading
// zero words (zero is the empty vector).
using Nat = std::vector<std::uint64_t>;

// a += b << shift
void addShifted(Nat& a, const Nat& b, int shift) {
    if (b.empty())
        return;
    std::size_t words = shift / 64;
    int bits = shift % 64;
    std::size_t need = b.size() + words + 1;
    if (a.size() < need)
        a.resize(need, 0);
    std::uint64_t carry = 0;
    std::uint64_t spill = 0;             // bits shifted out of the last word
    for (std::size_t i = 0; i < b.size() + 1; ++i) {
        std::uint64_t w = i < b.size() ? b[i] : 0;
        std::uint64_t part = bits ? (w << bits) | spill : w;
        spill = bits ? w >> (64 - bits) : 0;
        std::size_t at = i + words;
        std::uint64_t sum = a[at] + part;
        std::uint64_t c1 = sum < part;
        std::uint64_t sum2 = sum + carry;
        carry = c1 + (sum2 < sum);
        a[at] = sum2;
    }
    for (std::size_t at = b.size() + 1 + words; carry; ++at) {
        if (at == a.size())
            a.push_back(0);
        a[at] += carry;
        carry = a[at] == 0;
    }
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

int bitLength(const Nat& n) {
    if (n.empty())
        return 0;
    return int(n.size() - 1) * 64 + (64 - __builtin_clzll(n.back()));
}

// The nearest double (ties to even), or infinity beyond the double range.
double toDouble(const Nat& n) {
    int len = bitLength(n);
    if (len <= 64)
        return n.empty() ? 0.0 : double(n[0]);
    // the top 64 bits, and whether any bit below them is set
    int low = len - 64;
    std::size_t w = low / 64;
    int b = low % 64;
    std::uint64_t top = n[w] >> b;
    if (b)
        top |= n[w + 1] << (64 - b);
    bool sticky = b && (n[w] << (64 - b)) != 0;
    for (std::size_t i = 0; i < w && !sticky; ++i)
        sticky = n[i] != 0;
    std::uint64_t q = top >> 11;
    std::uint64_t rest = top & 0x7FF;
    if (rest > 0x400 || (rest == 0x400 && (sticky || (q & 1))))
        ++q;
    return std::ldexp(double(q), low + 11);
}

// Decimal digits of n > 0, most significant first.
std::string decimal(Nat n) {
    const std::uint64_t CHUNK = 10000000000000000000ull;  // 10^19
    std::vector<std::uint64_t> chunks;
    while (!n.empty()) {
        unsigned __int128 rem = 0;
        for (std::size_t i = n.size(); i-- > 0;) {
            unsigned __int128 cur = (rem << 64) | n[i];
            n[i] = std::uint64_t(cur / CHUNK);
            rem = cur % CHUNK;
        }
        chunks.push_back(std::uint64_t(rem));
        while (!n.empty() && n.back() == 0)
            n.pop_back();
    }
    std::string s = std::to_string(chunks.back());
    char buf[24];
    for (std::size_t i = chunks.size() - 1; i-- > 0;) {
        std::snprintf(buf, sizeof buf, "%019llu",
                      static_cast<unsigned long long>(chunks[i]));
        s += buf;
    }
    return s;
}

// %g beyond the double range from six significant digits: trailing zeros
// dropped, then e+ and the decimal exponent.
std::string exponentForm(const std::string& head, long exponent) {
    std::string mant = head.substr(0, 1);
    std::string frac = head.substr(1);
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    if (!frac.empty())
        mant += "." + frac;
    return mant + "e+" + std::to_string(exponent);
}

// %g of a number beyond the double range: 6 significant digits rounded to
// nearest with ties to even.
std::string hugeText(const Nat& n) {
    std::string d = decimal(n);
    int exponent = int(d.size()) - 1;
    std::string head = d.substr(0, 6);
    bool up = false;
    if (d.size() > 6) {
        char next = d[6];
        bool tail = d.find_first_not_of('0', 7) != std::string::npos;
        up = next > '5' || (next == '5' && (tail || (head[5] - '0') % 2 == 1));
    }
    if (up) {
        int i = 5;
        while (i >= 0 && head[i] == '9')
            head[i--] = '0';
        if (i < 0) {
            head = "100000";
            ++exponent;
        } else {
            ++head[i];
        }
    }
    return exponentForm(head, exponent);
}

int levelOf(int node, int nvars) {
    return node < 2 ? nvars : bdd_var2level(bdd_var(node));
}

// Values of every node below root, children first, each node once:
// value(node) = make(node, value(low), value(high)); the constants' values
// are given. No recursion: diagrams may be 40000 levels deep.
template <class T, class Make>
T bottomUp(int root, T zero, T one, Make make) {
    std::unordered_map<int, T> memo;
    memo.emplace(0, std::move(zero));
    memo.emplace(1, std::move(one));
    std::vector<int> stack{root};
    while (!stack.empty()) {
        int node = stack.back();
        if (memo.count(node)) {
            stack.pop_back();
            continue;
        }
        int lo = bdd_low(node), hi = bdd_high(node);
        auto l = memo.find(lo), h = memo.find(hi);
        if (l == memo.end() || h == memo.end()) {
            if (l == memo.end())
                stack.push_back(lo);
            if (h == memo.end())
                stack.push_back(hi);
            continue;
        }
        T value = make(node, l->second, h->second);
        memo.emplace(node, std::move(value));
        stack.pop_back();
    }
    return std::move(memo[root]);
}

// A count as m * 2^e, m zero or within [0.5, 1): the range of the exact
// counts with 64 bits of precision, each sum rounded once.
struct Approx {
    long double m = 0;
    long e = 0;
};

Approx scaled(Approx a, long k) {
    a.e += k;
    return a;
}

Approx plus(Approx a, Approx b) {
    if (a.m == 0)
        return b;
    if (b.m == 0)
        return a;
    if (a.e < b.e)
        std::swap(a, b);
    long gap = a.e - b.e;
    long double sum = gap > 128 ? a.m : a.m + std::ldexp(b.m, int(-gap));
    int k;
    sum = std::frexp(sum, &k);
    return {sum, a.e + k};
}

std::string percentG(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

// The text that every value within relative distance delta of a prints
// as, or "" when two of them print differently (the value lies too close to
// a rounding boundary of the text to tell from a).
std::string approxText(Approx a, long double delta) {
    if (a.m == 0)
        return "0";
    if (a.e <= 1020) {                          // well within a double
        int e = int(a.e);
        std::string lo = percentG(double(std::ldexp(a.m * (1 - delta), e)));
        std::string hi = percentG(double(std::ldexp(a.m * (1 + delta), e)));
        return lo == hi ? lo : "";
    }
    if (a.e < 1030)                             // near the double's end
        return "";
    // 10^L with L = log10(m) + e log10(2): its error grows with e
    long double L = std::log10(a.m) + a.e * std::log10(2.0L);
    long exponent = long(std::floor(L));
    long double mant = std::pow(10.0L, L - exponent);   // within [1, 10)
    long double err = delta + 2.4L * (a.e + 8) * std::ldexp(1.0L, -62);
    long lo = std::lround(mant * (1 - err) * 100000);
    long hi = std::lround(mant * (1 + err) * 100000);
    if (lo != hi)
        return "";
    if (lo == 1000000) {
        lo = 100000;
        ++exponent;
    }
    return exponentForm(std::to_string(lo), exponent);
}

}  // namespace

// count(f) over levels [level(f), nvars): each edge that skips levels
// doubles the count once per skipped level.
std::string exactCountText(const BDD& f, int nvars) {
    Nat below = bottomUp<Nat>(f.id(), Nat(), Nat{1},
        [&](int node, const Nat& lo, const Nat& hi) {
            int level = levelOf(node, nvars);
            Nat sum;
            addShifted(sum, lo, levelOf(bdd_low(node), nvars) - level - 1);
            addShifted(sum, hi, levelOf(bdd_high(node), nvars) - level - 1);
            return sum;
        });
    Nat total;
    addShifted(total, below, levelOf(f.id(), nvars));
    double value = toDouble(total);
    return std::isinf(value) ? hugeText(total) : percentG(value);
}

// The count with 64-bit precision: each level adds at most one rounding,
// so the result lies within (nvars + 2) * 2^-63 of the exact count, and
// its text is the exact count's unless that lies at a rounding boundary of
// the text; then the count is made exact.
std::string countText(const BDD& f, int nvars) {
    Approx below = bottomUp<Approx>(f.id(), Approx(), Approx{0.5L, 1},
        [&](int node, const Approx& lo, const Approx& hi) {
            int level = levelOf(node, nvars);
            return plus(
                scaled(lo, levelOf(bdd_low(node), nvars) - level - 1),
                scaled(hi, levelOf(bdd_high(node), nvars) - level - 1));
        });
    Approx total = scaled(below, levelOf(f.id(), nvars));
    std::string text =
        approxText(total, (nvars + 4) * std::ldexp(1.0L, -62));
    return text.empty() ? exactCountText(f, nvars) : text;
}

// A complemented-edge package keeps the then-edge regular: the node of f is
// that of not f, keyed by (variable, class of then, class of else, whether
// else is complemented relative to then).
int nodeCount(const BDD& f) {
    using Class = std::pair<int, int>;     // (class, complemented)
    std::unordered_map<Key4, int, Key4Hash> classes;
    // class 0 is that of the constants
    bottomUp<Class>(f.id(), Class{0, 1}, Class{0, 0},
        [&](int node, const Class& lo, const Class& hi) {
            Key4 key{bdd_var(node), hi.first, lo.first,
                     lo.second ^ hi.second};
            auto found = classes.emplace(key, int(classes.size()) + 1).first;
            return Class{found->second, hi.second};
        });
    return int(classes.size()) + 1;
}

double memoryInUse() {
    bddStat s;
    bdd_stats(&s);
    return double(s.nodenum) * NODE_BYTES +
           double(s.cachesize) * CACHE_ENTRY_BYTES * CACHES;
}

}  // namespace dd
