// encode.cc: the variables, the initial marking and each transition's
// firing cubes. Takes the model and the order (every list entry a place of
// the net); leaves an Encoding whose handles belong to the current package
// session.

#include "encode.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <iterator>
#include <map>
#include <queue>
#include <set>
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

std::vector<int> sortedUnique(std::vector<int> a) {
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

// What a transition changes: the places it empties and those it fills.
struct Change {
    std::vector<int> emptied, filled;
    bool operator<(const Change& c) const {
        return emptied != c.emptied ? emptied < c.emptied : filled < c.filled;
    }
};

Change changeOf(const transition& tr) {
    return {sortedUnique(minus(tr.pre, tr.post)),
            sortedUnique(minus(tr.post, tr.pre))};
}

// The levels of the places that every one of the transitions (one unit)
// reads above those it changes and those only some of them read, and the
// top and width of the rest (after span). A unit that changes nothing has
// none.
void readsAbove(const Encoding& e, const std::vector<transition>& members,
                Firing& f) {
    const transition& one = members[0];
    if (std::none_of(one.pre.begin(), one.pre.end(), [&](int q) {
            return std::find(one.post.begin(), one.post.end(), q) !=
                   one.post.end();
        }))
        return;                                 // reads nothing
    Change c = changeOf(one);
    if (c.emptied.empty() && c.filled.empty())
        return;
    std::vector<int> common = sortedUnique(minus(one.pre, c.emptied));
    for (const transition& tr : members) {
        std::vector<int> read = sortedUnique(minus(tr.pre, c.emptied));
        std::vector<int> both;
        std::set_intersection(common.begin(), common.end(), read.begin(),
                              read.end(), std::back_inserter(both));
        common = both;
    }
    int rest = e.places;
    for (const transition& tr : members)
        for (const std::vector<int>* list : {&tr.pre, &tr.post})
            for (int q : *list)
                if (!std::binary_search(common.begin(), common.end(), q))
                    rest = std::min(rest, e.level[q]);
    std::vector<int> reads;
    for (int q : common)
        if (e.level[q] < rest)
            reads.push_back(e.level[q]);
    if (reads.empty())
        return;
    std::sort(reads.begin(), reads.end());
    f.reads = reads;
    f.localTop = rest;
    f.localWide = f.bottom - rest > rest;
}

// The highest level of a transition's places, and whether they are wide.
void span(const Encoding& e, const transition& tr, Firing& f) {
    f.top = e.places;                       // no place: below every level
    int bottom = -1;
    for (const std::vector<int>* list : {&tr.pre, &tr.post})
        for (int q : *list) {
            assert(q >= 0 && q < e.places);     // the reader checked it
            f.top = std::min(f.top, e.level[q]);
            bottom = std::max(bottom, e.level[q]);
        }
    f.wide = bottom - f.top > f.top;
    f.bottom = bottom;
}

Firing firingOf(const Encoding& e, const transition& tr) {
    std::vector<int> emptied = minus(tr.pre, tr.post);
    std::vector<int> filled = minus(tr.post, tr.pre);
    std::vector<int> read = minus(tr.pre, emptied);
    Firing f;
    f.enable = placeCube(e, tr.pre);
    f.fired = literals(e, levels(e, filled, true) +
                              levels(e, emptied, false) +
                              levels(e, read, true));
    f.source = literals(e, levels(e, tr.pre, true) +
                               levels(e, filled, false));
    f.both = literals(e, levels(e, emptied, true) + levels(e, filled, true));
    span(e, tr, f);
    readsAbove(e, {tr}, f);
    return f;
}

// The unit of transitions that all make one change.
Firing unitOf(const Encoding& e, const std::vector<transition>& members) {
    if (members.size() == 1)
        return firingOf(e, members[0]);
    Change c = changeOf(members[0]);
    BDD reads = dd::bddZero();
    transition all{"", {}, c.filled};
    for (const transition& tr : members) {
        reads += placeCube(e, minus(tr.pre, c.emptied));
        all.pre.insert(all.pre.end(), tr.pre.begin(), tr.pre.end());
    }
    Firing f;
    f.enable = placeCube(e, c.emptied) * reads;
    f.fired = literals(e, levels(e, c.filled, true) +
                              levels(e, c.emptied, false)) * reads;
    f.source = literals(e, levels(e, c.emptied, true) +
                               levels(e, c.filled, false)) * reads;
    f.both = literals(e, levels(e, c.emptied, true) +
                             levels(e, c.filled, true));
    span(e, all, f);
    readsAbove(e, members, f);
    return f;
}

// The unit of the transitions members of the model; a transition alone is
// its own firing, made before.
Firing unitOf(const Encoding& e, const Model& model,
              const std::vector<int>& members) {
    if (members.size() == 1)
        return e.firing[members[0]];
    std::vector<transition> all;
    for (int t : members)
        all.push_back(model.transitions[t]);
    return unitOf(e, all);
}

// The transitions of each unit, the units in the order of their first
// members: a transition joins the unit of an earlier one with the same
// change (with adjacent: only that of the one just before it).
std::vector<std::vector<int>> unitsOf(const Model& model, bool adjacent) {
    std::vector<std::vector<int>> units;
    std::map<Change, std::size_t> unitOfChange;
    for (int t = 0; t < model.transitionCount(); ++t) {
        Change c = changeOf(model.transitions[t]);
        auto found = unitOfChange.find(c);
        if (found != unitOfChange.end() &&
            (!adjacent || (found->second + 1 == units.size() &&
                           units.back().back() == t - 1))) {
            units[found->second].push_back(t);
            continue;
        }
        unitOfChange[c] = units.size();
        units.push_back({t});
    }
    return units;
}

// Where a unit goes in the lowest first orders: its top level, or -1 for
// a wide one (taken at once wherever it comes).
int keyOf(const Firing& f) { return f.wide ? -1 : f.top; }

// The places a unit touches (in either list of a member) and whether it
// changes each: a place it neither empties nor fills is only read.
std::map<int, bool> touches(const Model& model,
                            const std::vector<int>& members) {
    Change c = changeOf(model.transitions[members[0]]);
    std::map<int, bool> places;
    for (int t : members)
        for (const std::vector<int>* list :
             {&model.transitions[t].pre, &model.transitions[t].post})
            for (int q : *list)
                places[q] = false;
    for (const std::vector<int>* list : {&c.emptied, &c.filled})
        for (int q : *list)
            places[q] = true;
    return places;
}

// The units in an order that chains the same images as the given one and
// takes the lowest units first wherever the order leaves a choice. Two
// units commute when neither changes a place of the other: firing one
// leaves the other enabled or not, and what it makes, as they were. So
// only a unit that changes a place keeps its place among the others that
// touch it; the rest may move past each other. The lowest first: then the
// units below a level come before those that reach it, one run that the
// chained images take into the parts of a set (Chain).
std::vector<int> lowestFirst(const Model& model,
                             const std::vector<std::vector<int>>& units,
                             const std::vector<Firing>& firing) {
    const int n = int(units.size());
    std::vector<std::vector<int>> after(n);     // units that wait for one
    std::vector<int> waiting(n, 0);             // units each waits for
    auto edge = [&](int from, int to) {
        after[from].push_back(to);
        ++waiting[to];
    };
    // per place: its last changer, and the readers since
    std::vector<int> changer(model.placeCount(), -1);
    std::vector<std::vector<int>> readers(model.placeCount());
    for (int u = 0; u < n; ++u)
        for (const auto& [q, changes] : touches(model, units[u])) {
            if (changer[q] >= 0)
                edge(changer[q], u);
            if (!changes) {
                readers[q].push_back(u);
                continue;
            }
            for (int r : readers[q])
                edge(r, u);
            readers[q].clear();
            changer[q] = u;
        }
    // the lowest top first (the highest level number), then file order
    auto later = [&](int a, int b) {
        int ta = keyOf(firing[a]), tb = keyOf(firing[b]);
        return ta != tb ? ta < tb : a > b;
    };
    std::priority_queue<int, std::vector<int>, decltype(later)> ready(later);
    for (int u = 0; u < n; ++u)
        if (waiting[u] == 0)
            ready.push(u);
    std::vector<int> order;
    while (!ready.empty()) {
        int u = ready.top();
        ready.pop();
        order.push_back(u);
        for (int v : after[u])
            if (--waiting[v] == 0)
                ready.push(v);
    }
    return order;
}

// The fewest units of a group: a group walks the whole set once for its
// common change and then each unit walks what is left, so where the common
// change leaves most of the set (it needs little marked) a group of n
// costs (n + 1) / n of its units alone; from four on that stays small
// beside what a group saves where the common change cuts the set down.
const std::size_t MIN_GROUP = 4;

// A place that a unit changes, and how: filled (true) or emptied (false).
using Role = std::pair<int, bool>;
using Roles = std::set<Role>;
const Role NO_ROLE{-1, false};

// What each wide unit changes (nothing is kept for the others), and its
// key: for a wide one, the highest of the changes it shares with another
// wide unit (the wide units with the same key may join one group, whose
// common change lies at the top of each, so that the walk of the set above
// the rest of each is made once); NO_ROLE for the others.
struct Changes {
    std::vector<Roles> roles;
    std::vector<Role> key;
};

Changes changesOf(const Encoding& e, const Model& model,
                  const std::vector<std::vector<int>>& units,
                  const std::vector<Firing>& firing) {
    Changes c;
    std::map<Role, int> count;
    c.roles.resize(units.size());
    for (std::size_t u = 0; u < units.size(); ++u) {
        if (!firing[u].wide)
            continue;
        Change change = changeOf(model.transitions[units[u][0]]);
        for (int q : change.emptied)
            c.roles[u].insert({q, false});
        for (int q : change.filled)
            c.roles[u].insert({q, true});
        for (const Role& r : c.roles[u])
            ++count[r];
    }
    c.key.assign(units.size(), NO_ROLE);
    for (std::size_t u = 0; u < units.size(); ++u) {
        if (!firing[u].wide)
            continue;
        Role& key = c.key[u];
        for (const Role& r : c.roles[u])
            if (count[r] >= 2 &&
                (key == NO_ROLE || e.level[r.first] < e.level[key.first]))
                key = r;
    }
    return c;
}

// The changes that all the given units make.
Roles commonChange(const Changes& c, const std::vector<int>& members) {
    Roles common = c.roles[members[0]];
    for (int u : members)
        for (auto it = common.begin(); it != common.end();)
            it = c.roles[u].count(*it) ? std::next(it) : common.erase(it);
    return common;
}

// Whether each of the given units makes the changes that most of them
// make: a unit with the same key but little else in common (a reader of
// one of the writers' locks) stays out of the group instead of leaving
// the others one shared change.
std::vector<bool> withTheMost(const Changes& c,
                              const std::vector<int>& members) {
    std::map<Role, std::size_t> count;
    for (int u : members)
        for (const Role& r : c.roles[u])
            ++count[r];
    Roles most;
    for (const auto& [r, n] : count)
        if (2 * n > members.size())
            most.insert(r);
    std::vector<bool> with;
    for (int u : members)
        with.push_back(std::includes(c.roles[u].begin(), c.roles[u].end(),
                                     most.begin(), most.end()));
    return with;
}

// The group of the given units, which all make the change common: its
// cubes are those of common, its members the units without those places,
// the lowest first.
Firing groupOf(const Encoding& e, const Model& model,
               const std::vector<std::vector<int>>& units,
               const std::vector<int>& members, const Roles& common) {
    std::vector<int> emptied, filled, places;
    for (const auto& [q, fills] : common) {
        (fills ? filled : emptied).push_back(q);
        places.push_back(q);
    }
    Firing f;
    f.enable = placeCube(e, emptied);
    f.fired = literals(e, levels(e, filled, true) + levels(e, emptied, false));
    f.source =
        literals(e, levels(e, emptied, true) + levels(e, filled, false));
    f.both = placeCube(e, places);
    f.top = e.places;
    f.wide = true;
    std::vector<Firing> rest;
    for (int u : members) {
        std::vector<transition> own;
        for (int t : units[u]) {
            transition tr = model.transitions[t];
            tr.pre = minus(tr.pre, places);
            tr.post = minus(tr.post, places);
            own.push_back(tr);
        }
        rest.push_back(unitOf(e, own));
        f.top = std::min(f.top, rest.back().top);
    }
    for (int q : places)
        f.top = std::min(f.top, e.level[q]);
    std::stable_sort(rest.begin(), rest.end(),
                     [](const Firing& a, const Firing& b) {
                         return keyOf(a) > keyOf(b);
                     });
    f.members = std::make_shared<const Sequence>(std::move(rest));
    return f;
}

// The units in the given order, the wide ones with the same key and the
// same part as one group each, at the place of the first of them. (A union
// of terms and a least fixpoint do not depend on where a unit stands; a
// chained fixpoint may take more passes when a unit moves far, and parts
// keep a group's units among their neighbours.)
class Groups {
public:
    Groups(const Encoding& e, const Model& model,
           const std::vector<std::vector<int>>& units,
           const std::vector<Firing>& firing, const Changes& changes,
           const std::vector<int>& part)
        : firing(firing) {
        std::map<Key, std::vector<int>> byKey;
        for (std::size_t u = 0; u < units.size(); ++u) {
            key.push_back({changes.key[u], part[u]});
            if (changes.key[u] != NO_ROLE)
                byKey[key[u]].push_back(int(u));
        }
        for (const auto& [k, all] : byKey) {
            std::vector<bool> with = withTheMost(changes, all);
            std::vector<int> members;
            for (std::size_t i = 0; i < all.size(); ++i)
                if (with[i])
                    members.push_back(all[i]);
            if (members.size() < MIN_GROUP)
                continue;
            for (int u : members)
                grouped.insert(u);
            groups.emplace(k, groupOf(e, model, units, members,
                                      commonChange(changes, members)));
        }
    }

    std::vector<Firing> in(const std::vector<int>& order) const {
        std::vector<Firing> steps;
        steps.reserve(order.size());
        std::set<Key> placed;
        for (int u : order) {
            if (!grouped.count(u))
                steps.push_back(firing[u]);
            else if (placed.insert(key[u]).second)
                steps.push_back(groups.at(key[u]));
        }
        return steps;
    }

private:
    using Key = std::pair<Role, int>;
    const std::vector<Firing>& firing;
    std::vector<Key> key;
    std::set<int> grouped;
    std::map<Key, Firing> groups;
};

// The runs in the given order, each stretch of adjacent wide runs with the
// same key whose common change empties a place as one group: after one of
// them fires, that place is empty and none of them is enabled, so their
// chained images are the union of their images.
std::vector<Firing> adjacentGroups(const Encoding& e, const Model& model,
                                   const std::vector<std::vector<int>>& runs,
                                   const std::vector<Firing>& firing,
                                   const std::vector<int>& order) {
    Changes changes = changesOf(e, model, runs, firing);
    const std::vector<Role>& key = changes.key;
    // a stretch of one key, then in it each stretch of runs that make
    // what most of them make
    std::vector<std::vector<int>> stretches;
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i + 1;
        while (key[order[i]] != NO_ROLE && j < order.size() &&
               key[order[j]] == key[order[i]])
            ++j;
        std::vector<int> all(order.begin() + i, order.begin() + j);
        i = j;
        if (all.size() < MIN_GROUP) {
            stretches.push_back(all);
            continue;
        }
        std::vector<bool> with = withTheMost(changes, all);
        for (std::size_t k = 0; k < all.size(); ++k) {
            if (k == 0 || !with[k] || !with[k - 1])
                stretches.emplace_back();
            stretches.back().push_back(all[k]);
        }
    }
    std::vector<Firing> steps;
    steps.reserve(order.size());
    for (const std::vector<int>& members : stretches) {
        if (members.size() >= MIN_GROUP) {
            Roles common = commonChange(changes, members);
            if (std::any_of(common.begin(), common.end(),
                            [](const Role& r) { return !r.second; })) {
                steps.push_back(groupOf(e, model, runs, members, common));
                continue;
            }
        }
        for (int u : members)
            steps.push_back(firing[u]);
    }
    return steps;
}

// wave[t]: the wave in which transition t gets enabled if every place,
// once marked, stays marked: 0 when its input places are marked at first,
// w + 1 when the last of them is first marked by a transition of wave w;
// -1 when that never happens (t is never enabled).
std::vector<int> wavesOf(const Model& model) {
    const int places = model.placeCount();
    std::vector<int> wave(model.transitionCount(), -1);
    std::vector<int> missing(model.transitionCount());
    std::vector<std::vector<int>> consumers(places);
    std::vector<char> reached(places, 0);
    std::vector<int> fresh;                 // first marked in this wave
    for (int q = 0; q < places; ++q)
        if (model.places[q].marked) {
            reached[q] = 1;
            fresh.push_back(q);
        }
    std::vector<int> enabled;               // of this wave
    for (int t = 0; t < model.transitionCount(); ++t) {
        std::vector<int> pre = sortedUnique(model.transitions[t].pre);
        missing[t] = int(pre.size());
        for (int q : pre)
            consumers[q].push_back(t);
        if (pre.empty())
            enabled.push_back(t);
    }
    for (int w = 0; !fresh.empty() || !enabled.empty(); ++w) {
        for (int q : fresh)
            for (int t : consumers[q])
                if (--missing[t] == 0)
                    enabled.push_back(t);
        fresh.clear();
        for (int t : enabled) {
            wave[t] = w;
            for (int q : model.transitions[t].post)
                if (!reached[q]) {
                    reached[q] = 1;
                    fresh.push_back(q);
                }
        }
        enabled.clear();
    }
    return wave;
}

}  // namespace

namespace {

// least[p][i]: the least of keys[i .. i + 2^p)
std::vector<std::vector<int>> leastOf(const std::vector<int>& keys) {
    std::vector<std::vector<int>> least{keys};
    for (std::size_t w = 1; 2 * w <= keys.size(); w *= 2) {
        const std::vector<int>& half = least.back();
        std::vector<int> next(keys.size() - 2 * w + 1);
        for (std::size_t i = 0; i < next.size(); ++i)
            next[i] = std::min(half[i], half[i + w]);
        least.push_back(next);
    }
    return least;
}

// The first i in [j, k) whose key is v or less, or k.
int firstAtMost(const std::vector<std::vector<int>>& least, int j, int k,
                int v) {
    for (int p = int(least.size()) - 1; p >= 0; --p) {
        int w = 1 << p;
        if (j + w <= k && least[p][j] > v)
            j += w;
    }
    return j;
}

// The levels read above the rest that the parts of a set fix: those that
// no unit changes, and those that many of the units read (the flags and
// turns that every process tests), at most a few. Each fixed level splits
// the work of the parts below it by its value (a part met under both
// values is taken twice), so a level that few units read costs more than
// they save (where the units read places spread over the whole order,
// fixing every level made reachability 17 times slower).
const std::size_t MOST_FIXED_READS = 8;
const int LEAST_READERS = 8;
const int UNITS_PER_READER = 50;

// Marks the levels that the steps (and the members of their groups)
// change.
void markChanged(const std::vector<Firing>& steps, std::set<int>& changed) {
    for (const Firing& f : steps) {
        for (BDD c = f.both; !c.IsZero() && c != dd::bddOne(); c = dd::high(c))
            changed.insert(dd::level(c));
        if (f.members)
            markChanged(f.members->steps, changed);
    }
}

std::vector<int> fixedReads(const std::vector<Firing>& steps) {
    std::map<int, int> readers;
    for (const Firing& f : steps)
        for (int v : f.reads)
            ++readers[v];
    if (readers.empty())
        return {};
    // a level that no step changes has one value in every set within
    // reach: fixing it splits nothing
    std::set<int> changed;
    markChanged(steps, changed);
    std::vector<int> levels;
    for (const auto& [v, n] : readers)
        if (!changed.count(v))
            levels.push_back(v);
    int least = std::max<int>(LEAST_READERS,
                              int(steps.size()) / UNITS_PER_READER);
    std::vector<std::pair<int, int>> many;      // (-readers, level)
    for (const auto& [v, n] : readers)
        if (n >= least && changed.count(v))
            many.push_back({-n, v});
    std::sort(many.begin(), many.end());
    if (many.size() > MOST_FIXED_READS)
        many.resize(MOST_FIXED_READS);
    for (const auto& m : many)
        levels.push_back(m.second);
    std::sort(levels.begin(), levels.end());
    return levels;
}

}  // namespace

Sequence::Sequence(std::vector<Firing> units) : steps(std::move(units)) {
    std::vector<int> fixed = fixedReads(steps);
    for (Firing& f : steps) {       // from the first other read: the rest
        auto other = std::find_if(f.reads.begin(), f.reads.end(), [&](int v) {
            return !std::binary_search(fixed.begin(), fixed.end(), v);
        });
        if (other == f.reads.end())
            continue;
        f.localTop = *other;
        f.localWide = f.bottom - f.localTop > f.localTop;
        f.reads.erase(other, f.reads.end());
    }
    std::vector<int> tops, rests;
    readers.push_back(0);
    for (const Firing& f : steps) {
        tops.push_back(f.wide ? -1 : f.top);
        rests.push_back(f.reads.empty() ? tops.back()
                        : f.localWide   ? -1
                                        : f.localTop);
        readers.push_back(readers.back() + (f.reads.empty() ? 0 : 1));
    }
    least = leastOf(tops);
    if (readers.back() > 0)
        leastBelowReads = leastOf(rests);
    firstRead.assign(fixed.empty() ? 0 : fixed.back() + 2, INT_MAX);
    for (int v : fixed)
        firstRead[v] = v;
    for (int v = int(firstRead.size()) - 2; v >= 0; --v)
        firstRead[v] = std::min(firstRead[v], firstRead[v + 1]);
}

int Sequence::reaching(int j, int k, int v) const {
    return firstAtMost(least, j, k, v);
}

int Sequence::reachingBelowReads(int j, int k, int v) const {
    return firstAtMost(readers.back() > 0 ? leastBelowReads : least, j, k, v);
}

bool Sequence::readAt(int v) const { return firstReadFrom(v) == v; }

int Sequence::firstReadFrom(int v) const {
    return v < int(firstRead.size()) ? firstRead[v] : INT_MAX;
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

    std::vector<std::vector<int>> adjacent = unitsOf(model, true);
    std::vector<Firing> runs;
    for (const std::vector<int>& members : adjacent)
        runs.push_back(unitOf(e, model, members));
    e.forward = Sequence(adjacentGroups(e, model, adjacent, runs,
                                        lowestFirst(model, adjacent, runs)));

    std::vector<std::vector<int>> anywhere = unitsOf(model, false);
    std::vector<Firing> units;
    for (const std::vector<int>& members : anywhere)
        units.push_back(unitOf(e, model, members));
    std::vector<int> wave = wavesOf(model);
    std::vector<int> latest;                    // per unit, of its members
    for (const std::vector<int>& members : anywhere) {
        int w = -1;
        for (int t : members)
            w = std::max(w, wave[t]);
        latest.push_back(w);
    }
    // the lowest top first, then file order
    std::vector<int> upward(units.size());
    for (std::size_t u = 0; u < upward.size(); ++u)
        upward[u] = int(u);
    std::stable_sort(upward.begin(), upward.end(), [&](int a, int b) {
        return keyOf(units[a]) > keyOf(units[b]);
    });
    // the latest wave first, within a wave the lowest top first, then
    // last to first
    std::vector<int> backward = upward;
    std::reverse(backward.begin(), backward.end());
    std::stable_sort(backward.begin(), backward.end(), [&](int a, int b) {
        if (latest[a] != latest[b])
            return latest[a] > latest[b];
        return keyOf(units[a]) > keyOf(units[b]);
    });
    // groups of units enabled in one wave for the backward fixpoints
    Changes changes = changesOf(e, model, anywhere, units);
    e.upward = Sequence(Groups(e, model, anywhere, units, changes,
                               std::vector<int>(units.size(), 0))
                            .in(upward));
    e.backward = Sequence(Groups(e, model, anywhere, units, changes, latest)
                              .in(backward));
    return e;
}
