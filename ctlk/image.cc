// image.cc: the marking encoding, successors and predecessors of marking
// sets, and the reachable markings. Takes p, t and SS (the static order);
// leaves x, initialMarking, reach, maxNodes and reachPasses. preImg reads
// reach and is called only once reach is final.
//
// A marking sets x[SS[q]] exactly when place q holds a token.

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine.h"

BDD true_1, false_0;
std::vector<BDD> x;
BDD initialMarking;
BDD reach;
int maxNodes = 0;
int reachPasses = 0;

namespace {

// What firing one transition needs and makes, built once per run. With
// P = pre, Q = post:
//   enable = the places of P marked
//   fired  = Q marked, P minus Q empty: every marking firing leaves
//   source = P marked, Q minus P empty: every marking firing starts from
//   both   = the cube of the places of P and Q
struct Firing {
    BDD enable, fired, source, both;
    int top;                    // its highest level (least number)
    // Its places spread over more levels than lie above them: taking it
    // into the parts of a set saves less than the parts cost (Chain).
    bool wide;
};
std::vector<Firing> firing;

// The successors of M through one transition.
BDD successors(const BDD& M, const Firing& f) {
    BDD R = M.AndAbstract(f.enable, f.both);    // enabled, pre/post forgotten
    if (R.IsZero())
        return false_0;
    return R * f.fired;
}

// The predecessors of M through one transition, before the cut to reach:
// pre marked, post minus pre empty, and firing could end in M.
BDD preTerm(const BDD& M, const Firing& f) {
    BDD R = M.AndAbstract(f.fired, f.both);
    if (R.IsZero())
        return false_0;
    return R * f.source;
}

// Conjunction of literals, built from the lowest level up so that each step
// only adds a node on top.
BDD literals(std::vector<std::pair<int, bool>> lits) {
    std::sort(lits.begin(), lits.end());
    lits.erase(std::unique(lits.begin(), lits.end()), lits.end());
    BDD c = true_1;
    for (auto it = lits.rbegin(); it != lits.rend(); ++it)
        c = (it->second ? x[it->first] : !x[it->first]) * c;
    return c;
}

std::vector<std::pair<int, bool>> levels(const std::vector<int>& places,
                                         bool value) {
    std::vector<std::pair<int, bool>> lits;
    for (int q : places)
        lits.push_back({SS[q], value});
    return lits;
}

std::vector<int> minus(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> d;
    for (int q : a)
        if (std::find(b.begin(), b.end(), q) == b.end())
            d.push_back(q);
    return d;
}

using Literals = std::vector<std::pair<int, bool>>;

Literals operator+(Literals a, const Literals& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Transitions in the order in which their images are chained, with a
// table that finds the next one to take at a level: one that reaches up to
// it, or a wide one (taken at once, as -1). least[p][i] is the least of
// these keys among order[i .. i + 2^p).
struct Sequence {
    std::vector<int> order;
    std::vector<std::vector<int>> least;

    Sequence() = default;
    explicit Sequence(const std::vector<int>& o) : order(o) {
        std::vector<int> tops;
        for (int tr : order)
            tops.push_back(firing[tr].wide ? -1 : firing[tr].top);
        least.push_back(tops);
        for (std::size_t w = 1; 2 * w <= order.size(); w *= 2) {
            const std::vector<int>& half = least.back();
            std::vector<int> next(order.size() - 2 * w + 1);
            for (std::size_t i = 0; i < next.size(); ++i)
                next[i] = std::min(half[i], half[i + w]);
            least.push_back(next);
        }
    }

    // The first i in [j, k) whose transition is wide or reaches level v or
    // above, or k.
    int reaching(int j, int k, int v) const {
        for (int p = int(least.size()) - 1; p >= 0; --p) {
            int w = 1 << p;
            if (j + w <= k && least[p][j] > v)
                j += w;
        }
        return j;
    }
};
Sequence forward, backward;

// A transition touches only its own places, so its image commutes with
// fixing a variable above all of them: with F = ite(x[v], F1, F0), the
// image of F is ite(x[v], image of F1, image of F0). A run of transitions
// that all lie below the top variable of a set is therefore taken into the
// two parts of the set, where their work stays local, instead of rebuilding
// the part of the diagram above them once per transition. Parts shared by
// several paths are done once (the memo of one call). The sets and the
// order of the images stay exactly those of one image at a time.
// Shorter runs are taken at once: splitting a set costs more per node than
// the package spends on an image (measured on the benchmark families).
const int MIN_RUN = 8;

class Chain {
public:
    Chain(const Sequence& s, bool pre) : seq(s), predecessors(pre) {}

    // F after the images of seq.order[j .. k), each taken within L from F
    // as enlarged by those before it (chained); all lie below the variables
    // that the caller has fixed.
    BDD run(BDD F, const BDD& L, int j, int k) {
        while (j < k && !F.IsZero() && !L.IsZero()) {
            int v = std::min(dd::level(F), dd::level(L));
            int m = runEnd(j, k, v);
            if (m == j) {
                F += step(F, firing[seq.order[j]]) * L;
                ++j;
            } else {
                F = split(F, L, j, m, v, true);
                j = m;
            }
        }
        return F;
    }

    // The union of the terms of seq.order[j .. k), each taken from M itself
    // (not chained).
    BDD terms(const BDD& M, int j, int k) {
        BDD all = false_0;
        if (M.IsZero())
            return all;
        int v = dd::level(M);
        while (j < k) {
            int m = runEnd(j, k, v);
            if (m == j) {
                all += step(M, firing[seq.order[j]]);
                ++j;
            } else {
                all += split(M, true_1, j, m, v, false);
                j = m;
            }
        }
        return all;
    }

private:
    // the handles keep the keyed nodes alive, so no node number is reused
    struct Entry {
        BDD f, l, result;
    };

    BDD step(const BDD& F, const Firing& f) {
        return predecessors ? preTerm(F, f) : successors(F, f);
    }

    static BDD part(const BDD& G, int v, bool value) {
        if (dd::level(G) != v)
            return G;                           // does not test x[v]
        return value ? dd::high(G) : dd::low(G);
    }

    // The end of the run from j to take into the parts of a set whose top
    // level is v, or j when the transition at j is taken at once: it
    // reaches level v or above, is wide, or starts too short a run.
    int runEnd(int j, int k, int v) const {
        const Firing& f = firing[seq.order[j]];
        if (f.top <= v || f.wide)
            return j;
        int m = seq.reaching(j, k, v);
        return m - j < MIN_RUN ? j : m;
    }

    BDD split(const BDD& F, const BDD& L, int j, int k, int v, bool chained) {
        dd::Key4 key{F.id(), chained ? L.id() : -1, j, k};
        auto found = memo.find(key);
        if (found != memo.end())
            return found->second.result;
        BDD hi, lo;
        if (chained) {
            hi = run(part(F, v, true), part(L, v, true), j, k);
            lo = run(part(F, v, false), part(L, v, false), j, k);
        } else {
            hi = terms(part(F, v, true), j, k);
            lo = terms(part(F, v, false), j, k);
        }
        BDD result = dd::ite(x[v], hi, lo);
        memo.emplace(key, Entry{F, L, result});
        return result;
    }

    const Sequence& seq;
    bool predecessors;
    std::unordered_map<dd::Key4, Entry, dd::Key4Hash> memo;
};

}  // namespace

void clearEncoding() {
    forward = backward = Sequence();
    firing.clear();
    x.clear();
    initialMarking = BDD();
    reach = BDD();
    maxNodes = 0;
    reachPasses = 0;
    dd::start();
    true_1 = dd::bddOne();
    false_0 = dd::bddZero();
}

BDD placeCube(const std::vector<int>& places) {
    return literals(levels(places, true));
}

void makeVariables() {
    // one variable per place, each placed last: index = level = position
    dd::addVars(xyp_num);
    x.clear();
    for (int v = 0; v < xyp_num; ++v)
        x.push_back(dd::bddVar(v));

    std::vector<std::pair<int, bool>> all;
    for (int q = 0; q < xyp_num; ++q)
        all.push_back({SS[q], p[q].marked});
    initialMarking = literals(all);

    firing.clear();
    for (const transition& tr : t) {
        std::vector<int> preOnly = minus(tr.pre, tr.post);
        std::vector<int> postOnly = minus(tr.post, tr.pre);
        Firing f;
        f.enable = placeCube(tr.pre);
        f.fired = literals(levels(tr.post, true) + levels(preOnly, false));
        f.source = literals(levels(tr.pre, true) + levels(postOnly, false));
        f.both = literals(levels(tr.pre, true) + levels(tr.post, true));
        f.top = xyp_num;                        // no place: below every level
        int bottom = -1;
        for (const std::vector<int>* list : {&tr.pre, &tr.post})
            for (int q : *list) {
                f.top = std::min(f.top, SS[q]);
                bottom = std::max(bottom, SS[q]);
            }
        f.wide = bottom - f.top > f.top;
        firing.push_back(f);
    }
    std::vector<int> order(t_num);
    for (int i = 0; i < t_num; ++i)
        order[i] = i;
    forward = Sequence(order);
    std::reverse(order.begin(), order.end());
    backward = Sequence(order);
}

// img(M, tr) = { (m minus pre) union post : m in M, pre subset of m }
BDD img(const BDD& M, int tr) { return successors(M, firing[tr]); }

// Img(M) = union over all transitions of img(M, tr)
BDD Img(const BDD& M) {
    BDD all = false_0;
    for (int i = 0; i < t_num; ++i)
        all += img(M, i);
    return all;
}

// preImg(M) = { m in reach : some tr with pre subset of m, (post minus pre)
//               disjoint from m, and (m minus pre) union post in M }
BDD preImg(const BDD& M) {
    if (M.IsZero())
        return false_0;
    return reach * Chain(forward, true).terms(M, 0, t_num);
}

// backReach(R, L) = least Z with Z = R union (preImg(Z) intersect L), for L
// within reach. Each transition's predecessors join Z at once, so that the
// next transition starts from them; transitions are taken from the last to
// the first, against the flow that the file order usually follows, and
// passes repeat until one adds nothing. Z is the same least fixpoint as
// that of whole preImg steps, reached in fewer and simpler sets.
BDD backReach(const BDD& R, const BDD& L) {
    Chain chain(backward, true);
    BDD Z = R;
    for (;;) {
        BDD before = Z;
        Z = chain.run(Z, L, 0, t_num);
        if (Z == before)                        // done?
            return Z;
    }
}

// reach = least Z with Z = initialMarking union Img(Z); the frontier alone
// is expanded, and each image starts from the frontier as enlarged by the
// transitions before it, so one pass can follow several firings.
void reachability() {
    BDD frontier = initialMarking;
    reach = initialMarking;
    maxNodes = 0;
    reachPasses = 0;
    for (;;) {
        ++reachPasses;
        frontier = Chain(forward, false).run(frontier, true_1, 0, t_num);
        BDD fresh = frontier - reach;           // new only
        frontier = fresh;
        int nodes = dd::nodeCount(reach);
        if (nodes > maxNodes)
            maxNodes = nodes;
        reach += fresh;
        if (fresh.IsZero())                     // done?
            break;
    }
}
