// image.cc: successor and predecessor sets of sets of markings, in the
// static order. Takes the Encoding; every set is a BDD of its session.

#include "image.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>
#include <tuple>
#include <unordered_map>

namespace {

BDD groupTerms(const BDD& G, const Firing& f, bool predecessors);

// The successors of M through one transition, unit or group.
BDD successors(const BDD& M, const Firing& f) {
    BDD R = M.AndAbstract(f.enable, f.both);    // enabled, pre/post forgotten
    if (R.IsZero())
        return R;
    R *= f.fired;
    return f.members ? groupTerms(R, f, false) : R;
}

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

// The memo's key: a part of a set (and of the limit), the range of units,
// and the values of the fixed levels that units read above the rest (0
// where no unit of the range reads any).
struct PartKey {
    int f, l, j, k, context;
    bool operator==(const PartKey& o) const {
        return f == o.f && l == o.l && j == o.j && k == o.k &&
               context == o.context;
    }
};
struct PartKeyHash {
    std::size_t operator()(const PartKey& p) const {
        std::size_t h = dd::Key4Hash()(dd::Key4{p.f, p.l, p.j, p.k});
        return h ^ (std::size_t(p.context) * 0x9E3779B97F4A7C15ull);
    }
};

class Chain {
public:
    Chain(const Sequence& s, bool pre)
        : seq(s), predecessors(pre), readValue(s.readLevels(), -1) {}

    // Within this work, terms() makes the union, or gives it up once the
    // work is over: its result is then only part of the union.
    void bound(dd::WorkLimit* work) { limit = work; }
    // terms() leaves the groups out: the caller takes their terms apart.
    void withoutGroups() { groups = false; }

    // F after the images of seq.steps[j .. k), each taken within L from F
    // as enlarged by those before it (chained); all lie below the variables
    // that the caller has fixed.
    BDD run(BDD F, const BDD& L, int j, int k) {
        // F = L: every image within L is in F already; the part of a set
        // that holds every marking below its level meets this at once
        // instead of taking the rest of the run one transition at a time
        while (j < k && !F.IsZero() && !L.IsZero() && F != L) {
            int v = std::min(dd::level(F), dd::level(L));
            int m = runEnd(j, k, v);
            if (m == j) {
                F += step(F, seq.steps[j]) * L;
                ++j;
            } else {
                F = split(F, L, j, m, v, true);
                j = m;
            }
        }
        return F;
    }

    // The union of the terms of seq.steps[j .. k), each taken from M itself
    // (not chained).
    BDD terms(const BDD& M, int j, int k) {
        BDD all = dd::bddZero();
        if (M.IsZero())
            return all;
        int v = dd::level(M);
        while (j < k) {
            if (limit && limit->over())
                return all;                     // given up
            int m = runEnd(j, k, v);
            if (m == j) {
                all += step(M, seq.steps[j]);
                ++j;
            } else {
                all += split(M, dd::bddOne(), j, m, v, false);
                j = m;
            }
        }
        return all;
    }

    // Whether the terms of seq.steps[j .. k), each taken from M itself,
    // all lie within R: the terms of the two parts of M below a level lie
    // in the same parts, and the first one found outside R ends the walk.
    // (The memo holds these answers alone: one Chain is asked this or
    // the other questions, not both.)
    bool within(const BDD& M, const BDD& R, int j, int k) {
        if (M.IsZero() || R == dd::bddOne())
            return true;
        int v = std::min(dd::level(M), dd::level(R));
        while (j < k) {
            int m = runEnd(j, k, v);
            if (m == j) {
                if (!(R >= step(M, seq.steps[j])))
                    return false;
                ++j;
                continue;
            }
            PartKey key = keyOf(M, R, j, m);
            auto found = memo.find(key);
            bool inside = true;
            if (found != memo.end()) {
                inside = found->second.result == dd::bddOne();
            } else {
                inParts(v, [&](bool value) {
                    inside = within(part(M, v, value), part(R, v, value), j, m);
                    return inside;
                });
                memo.emplace(key, Entry{M, R, inside ? dd::bddOne()
                                                     : dd::bddZero(),
                                        pass});
            }
            if (!inside)
                return false;
            j = m;
        }
        return true;
    }

    // A fixpoint's next pass: entries that the last pass neither made nor
    // used go, so that the memo holds two passes at most, not all of them.
    void nextPass() {
        ++pass;
        for (auto it = memo.begin(); it != memo.end();)
            it = it->second.used < pass - 1 ? memo.erase(it) : std::next(it);
    }

private:
    // the handles keep the keyed nodes alive, so no node number is reused
    struct Entry {
        BDD f, l, result;
        int used;               // the last pass that made or used it
    };

    // In a part below fixed levels that the unit reads above the rest: none
    // when one of them is empty, else the image (or term) of the rest with
    // those levels' literals, all true, taken off the top.
    BDD step(const BDD& F, const Firing& f) {
        if (f.members && !groups)
            return dd::bddZero();
        bool fixedRead = !f.reads.empty() && f.reads[0] <= fixedDown;
        for (int r : f.reads)
            if (fixedRead && r <= fixedDown && readValue[r] == 0)
                return dd::bddZero();
        BDD R = predecessors ? preTerm(F, f) : successors(F, f);
        while (fixedRead && !R.IsZero() && dd::level(R) <= fixedDown)
            R = dd::high(R);
        return R;
    }

    // The end of the run from j to take into the parts of a set whose top
    // level is v, or j when the transition at j is taken at once: it
    // reaches level v or above, is wide, or starts too short a run. Where
    // every level above v that units read above the rest is fixed (or is
    // v), those levels do not count: such a unit fires within the parts.
    int runEnd(int j, int k, int v) const {
        bool fixedReads =
            skipped > v && seq.firstReadFrom(fixedDown + 1) >= v;
        int m = fixedReads ? seq.reachingBelowReads(j, k, v)
                           : seq.reaching(j, k, v);
        if (m == j)
            return j;
        return m - j < MIN_RUN ? j : m;
    }

    PartKey keyOf(const BDD& F, const BDD& L, int j, int k) const {
        return {F.node(), L.node(), j, k, seq.reads(j, k) ? context : 0};
    }

    BDD split(const BDD& F, const BDD& L, int j, int k, int v, bool chained) {
        if (limit)
            limit->charge();
        PartKey key = keyOf(F, chained ? L : dd::bddZero(), j, k);
        auto found = memo.find(key);
        if (found != memo.end()) {
            found->second.used = pass;
            return found->second.result;
        }
        BDD hi, lo;
        inParts(v, [&](bool value) {
            (value ? hi : lo) =
                chained ? run(part(F, v, value), part(L, v, value), j, k)
                        : terms(part(F, v, value), j, k);
            return true;
        });
        BDD result = dd::ite(dd::bddVar(v), hi, lo);
        memo.emplace(key, Entry{F, L, result, pass});
        return result;
    }

    // body(value) in the part of x[v] = value, the true one first, while
    // it returns true; the level and the fixed values are those of the
    // part during the call and this level's again afterwards.
    template <class Body>
    void inParts(int v, Body body) {
        int up = fixedDown, upSkipped = skipped, upContext = context;
        int first = seq.firstReadFrom(fixedDown + 1);
        if (first < v)                          // passed over unfixed
            skipped = std::min(skipped, first);
        fixedDown = v;
        bool read = seq.readAt(v);
        for (bool value : {true, false}) {
            if (read) {
                readValue[v] = value;
                context = contextOf(upContext, v, value);
            }
            if (!body(value))
                break;
        }
        if (read)
            readValue[v] = -1;
        fixedDown = up;
        skipped = upSkipped;
        context = upContext;
    }

    int contextOf(int above, int v, bool value) {
        auto [it, fresh] = contexts.try_emplace(
            std::make_tuple(above, v, value), int(contexts.size()) + 1);
        return it->second;
    }

    const Sequence& seq;
    bool predecessors;
    dd::WorkLimit* limit = nullptr;
    bool groups = true;
    int pass = 0;
    std::unordered_map<PartKey, Entry, PartKeyHash> memo;
    // Where the recursion stands: the lowest level fixed by the parts it
    // is in (-1 at the top); the least level that units read above the
    // rest which those parts passed over without fixing it (INT_MAX: none);
    // the value of each fixed level that units read, and the id of those
    // values.
    int fixedDown = -1;
    int skipped = INT_MAX;
    std::vector<signed char> readValue;
    int context = 0;
    std::map<std::tuple<int, int, bool>, int> contexts;
};

// The members' images (or terms) of G, the set after the group's common
// change: their union, taken into the parts of G where they lie low.
BDD groupTerms(const BDD& G, const Firing& f, bool predecessors) {
    return Chain(*f.members, predecessors).terms(G, 0, f.members->size());
}

}  // namespace

BDD preTerm(const BDD& M, const Firing& f) {
    BDD R = M.AndAbstract(f.fired, f.both);
    if (R.IsZero())
        return R;
    R *= f.source;
    return f.members ? groupTerms(R, f, true) : R;
}

BDD part(const BDD& G, int v, bool value) {
    if (dd::level(G) != v)
        return G;                               // does not test x[v]
    return value ? dd::high(G) : dd::low(G);
}

BDD img(const Encoding& e, const BDD& M, int t) {
    return successors(M, e.firing[t]);
}

BDD Img(const Encoding& e, const BDD& M) {
    BDD all = dd::bddZero();
    for (std::size_t t = 0; t < e.firing.size(); ++t)
        all += img(e, M, int(t));
    return all;
}

BDD splitImg(const Encoding& e, const BDD& M) {
    return Chain(e.upward, false).terms(M, 0, e.upward.size());
}

bool imagesWithin(const Encoding& e, const BDD& M, const BDD& R) {
    return Chain(e.upward, false).within(M, R, 0, e.upward.size());
}

BDD chainedImages(const Encoding& e, const BDD& F) {
    return Chain(e.forward, false)
        .run(F, dd::bddOne(), 0, e.forward.size());
}

BDD preImg(const Encoding& e, const BDD& reach, const BDD& M) {
    if (M.IsZero())
        return M;
    return reach *
           Chain(e.upward, true).terms(M, 0, e.upward.size());
}

Simpler simplerRule(const BDD& reach) {
    Simpler rule;
    rule.on = dd::packageNodes(reach) >= long(DENSE_REACH) * dd::varCount();
    return rule;
}

std::optional<BDD> simpler(const BDD& M, const BDD& reach, Simpler rule) {
    if (!rule.on)
        return std::nullopt;
    BDD S = dd::simplify(M, reach);
    if (!dd::fewerNodes(S, M, rule.ratio))
        return std::nullopt;
    return S;
}

namespace {

// The terms of a set, before the cut to the set they are asked within:
// preImg(within, M) = within * anywhere + within * groups. By a simpler
// function, anywhere runs over unreachable markings too and the groups'
// terms are the set's own; else anywhere holds all of the set's own terms.
struct Terms {
    BDD anywhere, groups;

    BDD within(const BDD& W) const {
        BDD all = W * anywhere;
        if (!groups.IsZero())
            all += W * groups;
        return all;
    }
};

std::optional<Terms> termsBySimpler(const Encoding& e, const BDD& M,
                                    const BDD& reach, Simpler rule) {
    std::optional<BDD> S = simpler(M, reach, rule);
    if (!S)
        return std::nullopt;
    dd::WorkLimit work(long(rule.work) * dd::packageNodes(M));
    Chain chain(e.upward, true);
    chain.bound(&work);
    chain.withoutGroups();
    Terms t{chain.terms(*S, 0, e.upward.size()), dd::bddZero()};
    if (work.over())                            // given up
        return std::nullopt;
    for (const Firing& f : e.upward.steps)
        if (f.members)
            t.groups += preTerm(M, f);
    return t;
}

Terms ownTerms(const Encoding& e, const BDD& M) {
    return {Chain(e.upward, true).terms(M, 0, e.upward.size()),
            dd::bddZero()};
}

}  // namespace

std::optional<BDD> preImgBySimpler(const Encoding& e, const BDD& within,
                                   const BDD& M, const BDD& reach,
                                   Simpler rule) {
    if (M.IsZero() || within.IsZero())
        return within * M;
    std::optional<Terms> t = termsBySimpler(e, M, reach, rule);
    if (!t)
        return std::nullopt;
    return t->within(within);
}

BDD preImg(const Encoding& e, const BDD& within, const BDD& M,
           const BDD& reach, Simpler rule) {
    if (std::optional<BDD> found =
            preImgBySimpler(e, within, M, reach, rule))
        return *found;
    return preImg(e, within, M);
}

struct PreImageMemo::Entry {
    BDD set;                    // the handle keeps the keyed node alive
    std::optional<Terms> terms; // none: no simpler function serves, and
};                              // the set's own terms are not made yet

PreImageMemo::PreImageMemo(const Encoding& e, const BDD& reach, Simpler rule)
    : enc(e), reachable(reach), simplerRule(rule) {}

PreImageMemo::~PreImageMemo() = default;        // Entry is complete here

PreImageMemo::Entry& PreImageMemo::entryOf(const BDD& M) {
    for (Entry& entry : entries)
        if (entry.set == M)
            return entry;
    if (int(entries.size()) >= KEPT_SETS)
        entries.erase(entries.begin());         // the oldest goes
    entries.push_back(
        Entry{M, termsBySimpler(enc, M, reachable, simplerRule)});
    return entries.back();
}

std::optional<BDD> PreImageMemo::bySimpler(const BDD& within, const BDD& M) {
    if (M.IsZero() || within.IsZero())
        return within * M;
    Entry& entry = entryOf(M);
    if (!entry.terms)
        return std::nullopt;
    return entry.terms->within(within);
}

BDD PreImageMemo::operator()(const BDD& within, const BDD& M) {
    if (M.IsZero() || within.IsZero())
        return within * M;
    Entry& entry = entryOf(M);
    if (!entry.terms)
        entry.terms = ownTerms(enc, M);
    return entry.terms->within(within);
}

struct PreImages::Terms {
    Chain chain;
};

PreImages::PreImages(const Encoding& e, const BDD& reach, Simpler rule)
    : enc(e), reachable(reach), simplerRule(rule),
      terms(new Terms{Chain(e.upward, true)}) {}

PreImages::~PreImages() = default;              // Terms is complete here

BDD PreImages::operator()(const BDD& within, const BDD& M) {
    if (std::optional<BDD> found =
            preImgBySimpler(enc, within, M, reachable, simplerRule))
        return *found;
    BDD all = terms->chain.terms(M, 0, enc.upward.size());
    terms->chain.nextPass();
    return within * all;
}

// Each transition's predecessors join Z at once, so that the next
// transition starts from them; transitions are taken from the last to the
// first, against the flow that the file order usually follows, and passes
// repeat until one adds nothing. Z is the same least fixpoint as that of
// whole preImg steps, reached in fewer and simpler sets.
BDD backReach(const Encoding& e, const BDD& R, const BDD& L) {
    Chain chain(e.backward, true);
    BDD Z = R;
    for (;;) {
        BDD before = Z;
        Z = chain.run(Z, L, 0, e.backward.size());
        if (Z == before)                        // done?
            return Z;
        chain.nextPass();
    }
}
