// encode.cc: the variables, the initial marking and each transition's
// firing cubes. Takes the model and the order (every list entry a place of
// the net); leaves an Encoding whose handles belong to the current package
// session.

#include "encode.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

using Literals = std::vector<std::pair<int, bool>>;     // (level, value)

// Conjunction of literals, built from the lowest level up so that each step
// only adds a node on top.
BDD literals(const Encoding& e, Literals lits) {
    std::sort(lits.begin(), lits.end());
    lits.erase(std::unique(lits.begin(), lits.end()), lits.end());
    BDD c = dd::bddOne();
    for (auto it = lits.rbegin(); it != lits.rend(); ++it)
        c = (it->second ? e.var[it->first] : !e.var[it->first]) * c;
    return c;
}

Literals levels(const Encoding& e, const std::vector<int>& places,
                bool value) {
    Literals lits;
    for (int q : places)
        lits.push_back({e.level[q], value});
    return lits;
}

std::vector<int> minus(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> d;
    for (int q : a)
        if (std::find(b.begin(), b.end(), q) == b.end())
            d.push_back(q);
    return d;
}

Literals operator+(Literals a, const Literals& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Firing firingOf(const Encoding& e, const transition& tr) {
    std::vector<int> preOnly = minus(tr.pre, tr.post);
    std::vector<int> postOnly = minus(tr.post, tr.pre);
    Firing f;
    f.enable = placeCube(e, tr.pre);
    f.fired = literals(e, levels(e, tr.post, true) +
                              levels(e, preOnly, false));
    f.source = literals(e, levels(e, tr.pre, true) +
                               levels(e, postOnly, false));
    f.both = literals(e, levels(e, tr.pre, true) + levels(e, tr.post, true));
    f.top = e.places;                       // no place: below every level
    int bottom = -1;
    for (const std::vector<int>* list : {&tr.pre, &tr.post})
        for (int q : *list) {
            assert(q >= 0 && q < e.places);     // the reader checked it
            f.top = std::min(f.top, e.level[q]);
            bottom = std::max(bottom, e.level[q]);
        }
    f.wide = bottom - f.top > f.top;
    return f;
}

}  // namespace

Sequence::Sequence(const std::vector<int>& transitions,
                   const std::vector<Firing>& firing)
    : order(transitions) {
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

int Sequence::reaching(int j, int k, int v) const {
    for (int p = int(least.size()) - 1; p >= 0; --p) {
        int w = 1 << p;
        if (j + w <= k && least[p][j] > v)
            j += w;
    }
    return j;
}

BDD placeCube(const Encoding& e, const std::vector<int>& places) {
    return literals(e, levels(e, places, true));
}

Encoding encode(const Model& model, const Order& order) {
    Encoding e;
    e.places = model.placeCount();
    e.level = order.level;
    // one variable per place, each placed last: index = level = position
    dd::addVars(e.places);
    for (int v = 0; v < e.places; ++v)
        e.var.push_back(dd::bddVar(v));

    Literals all;
    for (int q = 0; q < e.places; ++q)
        all.push_back({e.level[q], model.places[q].marked});
    e.initialMarking = literals(e, all);

    for (const transition& tr : model.transitions)
        e.firing.push_back(firingOf(e, tr));
    std::vector<int> fileOrder(model.transitionCount());
    for (int i = 0; i < model.transitionCount(); ++i)
        fileOrder[i] = i;
    e.forward = Sequence(fileOrder, e.firing);
    std::vector<int> lowestFirst = fileOrder;
    std::stable_sort(lowestFirst.begin(), lowestFirst.end(),
                     [&](int a, int b) {
                         return e.firing[a].top > e.firing[b].top;
                     });
    e.upward = Sequence(lowestFirst, e.firing);
    std::reverse(fileOrder.begin(), fileOrder.end());
    e.backward = Sequence(fileOrder, e.firing);
    return e;
}
