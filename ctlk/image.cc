// image.cc: the marking encoding, successors and predecessors of marking
// sets, and the reachable markings. Takes p, t and SS (the static order);
// leaves x, initialMarking, reach and maxNodes. preImg reads reach and is
// called only once reach is final.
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

namespace {

// What firing one transition needs and makes, built once per run. With
// P = pre, Q = post:
//   enable = the places of P marked
//   fired  = Q marked, P minus Q empty: every marking firing leaves
//   source = P marked, Q minus P empty: every marking firing starts from
//   both   = the cube of the places of P and Q
struct Firing {
    BDD enable, fired, source, both;
    std::vector<int> preLevels, postLevels;
};
std::vector<Firing> firing;

// Levels that some marking of a set marks (dd::markTrueLevels). A term of
// a transition is empty when one of the levels it needs marked is not.
bool allMarkable(const std::vector<int>& levels, const std::vector<char>& may) {
    for (int v : levels)
        if (!may[v])
            return false;
    return true;
}

std::vector<char> trueLevels(const BDD& M) {
    std::vector<char> may(xyp_num, 0);
    dd::markTrueLevels(M, xyp_num, may);
    return may;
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
        for (int q : tr.pre)
            f.preLevels.push_back(SS[q]);
        for (int q : tr.post)
            f.postLevels.push_back(SS[q]);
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
//
// A transition is skipped at once when some post place is empty in every
// marking of M: no firing of it ends in M.
BDD preImg(const BDD& M) {
    if (M.IsZero())
        return false_0;
    std::vector<char> may = trueLevels(M);
    BDD all = false_0;
    for (const Firing& f : firing)
        if (allMarkable(f.postLevels, may))
            all += preTerm(M, f);
    return reach * all;
}

// backReach(R, L) = least Z with Z = R union (preImg(Z) intersect L), for L
// within reach. Each transition's predecessors join Z at once, so that the
// next transition starts from them; transitions are taken from the last to
// the first, against the flow that the file order usually follows, and
// passes repeat until one adds nothing. Z is the same least fixpoint as
// that of whole preImg steps, reached in fewer and simpler sets.
BDD backReach(const BDD& R, const BDD& L) {
    BDD Z = R;
    if (Z.IsZero())
        return Z;
    std::vector<char> may = trueLevels(Z);
    for (;;) {
        bool grown = false;
        for (auto f = firing.rbegin(); f != firing.rend(); ++f) {
            if (!allMarkable(f->postLevels, may))
                continue;
            BDD fresh = (preTerm(Z, *f) * L) - Z;     // new only
            if (fresh.IsZero())
                continue;
            Z += fresh;
            dd::markTrueLevels(fresh, xyp_num, may);
            grown = true;
        }
        if (!grown)                                 // done?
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
    for (;;) {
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
