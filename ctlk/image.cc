// image.cc: the marking encoding, successors and predecessors of marking
// sets, and the reachable markings. Takes p, t and SS (the static order);
// leaves x, initialMarking, reach, maxNodes and reachPasses. preImg reads
// reach and is called only once reach is final.
//
// A marking sets x[SS[q]] exactly when place q holds a token.

#include <algorithm>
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
};
std::vector<Firing> firing;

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

std::vector<std::pair<int, bool>> operator+(std::vector<std::pair<int, bool>> a,
                                            const std::vector<std::pair<int, bool>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

void clearEncoding() {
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
        firing.push_back(f);
    }
}

// img(M, tr) = { (m minus pre) union post : m in M, pre subset of m }
BDD img(const BDD& M, int tr) {
    const Firing& f = firing[tr];
    BDD R = M.AndAbstract(f.enable, f.both);    // enabled, pre/post forgotten
    if (R.IsZero())
        return false_0;
    return R * f.fired;
}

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
    BDD all = false_0;
    for (const Firing& f : firing) {
        BDD R = M.AndAbstract(f.fired, f.both);  // a firing could end in M
        if (R.IsZero())
            continue;
        all += R * f.source;
    }
    return reach * all;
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
        for (int i = 0; i < t_num; ++i)
            frontier += img(frontier, i);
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
