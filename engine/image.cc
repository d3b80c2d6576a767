// image.cc: successor and predecessor sets of sets of markings, in the
// static order. Takes the Encoding; every set is a BDD of its session.

#include "image.h"

#include <algorithm>
#include <iterator>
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

class Chain {
public:
    Chain(const Sequence& s, bool pre) : seq(s), predecessors(pre) {}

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
            dd::Key4 key{M.node(), R.node(), j, m};
            auto found = memo.find(key);
            bool inside;
            if (found != memo.end()) {
                inside = found->second.result == dd::bddOne();
            } else {
                inside = within(part(M, v, true), part(R, v, true), j, m) &&
                         within(part(M, v, false), part(R, v, false), j, m);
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

    BDD step(const BDD& F, const Firing& f) {
        return predecessors ? preTerm(F, f) : successors(F, f);
    }

    // The end of the run from j to take into the parts of a set whose top
    // level is v, or j when the transition at j is taken at once: it
    // reaches level v or above, is wide, or starts too short a run.
    int runEnd(int j, int k, int v) const {
        const Firing& f = seq.steps[j];
        if (f.top <= v || f.wide)
            return j;
        int m = seq.reaching(j, k, v);
        return m - j < MIN_RUN ? j : m;
    }

    BDD split(const BDD& F, const BDD& L, int j, int k, int v, bool chained) {
        dd::Key4 key{F.node(), chained ? L.node() : -1, j, k};
        auto found = memo.find(key);
        if (found != memo.end()) {
            found->second.used = pass;
            return found->second.result;
        }
        BDD hi, lo;
        if (chained) {
            hi = run(part(F, v, true), part(L, v, true), j, k);
            lo = run(part(F, v, false), part(L, v, false), j, k);
        } else {
            hi = terms(part(F, v, true), j, k);
            lo = terms(part(F, v, false), j, k);
        }
        BDD result = dd::ite(dd::bddVar(v), hi, lo);
        memo.emplace(key, Entry{F, L, result, pass});
        return result;
    }

    const Sequence& seq;
    bool predecessors;
    int pass = 0;
    std::unordered_map<dd::Key4, Entry, dd::Key4Hash> memo;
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

struct PreImages::Terms {
    Chain chain;
};

PreImages::PreImages(const Encoding& e)
    : enc(e), terms(new Terms{Chain(e.upward, true)}) {}

PreImages::~PreImages() = default;              // Terms is complete here

BDD PreImages::operator()(const BDD& reach, const BDD& M) {
    if (M.IsZero())
        return M;
    BDD all = terms->chain.terms(M, 0, enc.upward.size());
    terms->chain.nextPass();
    return reach * all;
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
