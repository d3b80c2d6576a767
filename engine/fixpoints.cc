// fixpoints.cc: the temporal fixpoints of the evaluator, in the static
// order. Takes the encoding and the final reach; every result lies within
// reach. The plain loops stay as the reference of the faster ones.

#include "fixpoints.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>

#include "image.h"

namespace {

// The whole steps of EG's loop after which the package's caches are wider
// (where the table is large enough for it to pay): a loop that takes this
// many usually peels many more layers, each whole step redoing most of the
// one before on nearly the same set (ring 300: about 4 per process), and
// the wider caches keep what the next step asks for. Steps by change build
// on the step before through their own sets, not through the caches.
const int LONG_LOOP = 3;

// EG's loop takes a step by change when the lost part's nodes are
// changeRatio times fewer than the set's (0: whenever it can). Comparing
// them walks the set (ring 100: 30 % of the run, where every step is
// whole), so after whole steps in a row it asks again only after 1, 2, 4
// and then every 8 steps. A loop whose lost parts stay as large as the set
// is not asked every time; one whose lost parts shrink takes its steps by
// change at most 7 steps late (TokenRing-PT-010, whose loops turn from one
// kind to the other, runs the same instructions within 0.1 %).
class StepChoice {
public:
    explicit StepChoice(int ratio) : changeRatio(ratio) {}

    bool byChange(const BDD& lost, const BDD& set) {
        if (changeRatio <= 0)
            return true;
        if (left == 0 && dd::fewerNodes(lost, set, changeRatio)) {
            wait = 0;
            return true;
        }
        if (left > 0) {
            --left;
        } else {                                // asked now: the next
            left = wait;                        // time after more steps
            wait = std::min(2 * wait + 1, MOST_WAIT);
        }
        return false;
    }

private:
    static constexpr int MOST_WAIT = 7;
    int changeRatio;
    int wait = 0;       // steps to take whole after this check says whole
    int left = 0;       // of those, still to take
};

// EX(Z) = preImg(Z)
BDD EX(const Space& s, const BDD& Z) { return preImg(s.enc, s.reach, Z); }

// AX(Z) = EX(Z) minus EX(reach minus Z)
BDD AX(const Space& s, const BDD& Z) {
    return EX(s, Z) - EX(s, s.reach - Z);
}

// A transition touches only its own places, so its predecessors commute
// with fixing a variable above all of them. The least fixpoint of the
// transitions (in units, as preImg takes them) whose highest level is k or
// lower, on a set over the levels from k down, is therefore made from
// those of its two parts at k + 1, closed once more under the transitions
// at k and re-closed below whenever those add markings (saturation). Each
// part is closed where its diagram is smallest, instead of repeating
// passes of every transition over the whole set.
class Saturation {
public:
    explicit Saturation(const Space& s)
        : enc(s.enc), reach(s.reach), rule(s.simpler),
          atLevel(s.enc.places) {
        const Encoding& e = s.enc;
        for (int u = e.upward.size() - 1; u >= 0; --u) {
            const Firing& f = e.upward.steps[u];
            if (f.wide)
                wide.push_back(u);              // last to first, as
            else if (f.top < e.places)          // backReach takes them;
                atLevel[f.top].push_back(u);    // one without places adds
        }                                       // nothing
        nextTop.assign(e.places + 1, INT_MAX);
        for (int k = e.places - 1; k >= 0; --k)
            nextTop[k] = atLevel[k].empty() ? nextTop[k + 1] : k;
    }

    // least Z with Z = F union (pre(Z) intersect L). The wide
    // transitions, whose places spread over most of the order, gain
    // nothing from closing parts: they are taken in chained passes over the
    // whole set, as backReach takes them, between closures of the others.
    // Z = L holds every marking that could join.
    BDD leastEX(const BDD& F, const BDD& L) {
        BDD Z = close(F, L, 0);
        for (;;) {
            if (Z == L)
                return Z;
            BDD before = Z;
            Z = widePass(Z, L);
            if (Z == before)                    // done?
                return Z;
            Z = close(Z, L, 0);
        }
    }

private:
    // Z after the chained terms of the wide transitions, each within L.
    // Where Z has a simpler function on reach, the pass chains that
    // function and L's (each term of a wide transition walks the whole set,
    // but only a small function is walked) within the work of image.h;
    // on reach it holds the set that the pass makes. Groups take the set's
    // own terms, as in preImg by simpler functions (image.h), and so does
    // every unit after the work is over. The order of the terms within a
    // pass does not change the least fixpoint.
    BDD widePass(BDD Z, const BDD& L) {
        std::size_t u = 0;
        if (std::optional<BDD> G = simpler(Z, reach, rule)) {
            if (limit.first != L)
                limit = {L, dd::simplify(L, reach)};
            const BDD& onReach = limit.second;
            dd::WorkLimit work(long(rule.work) * dd::packageNodes(Z));
            for (; u < wide.size() && !work.over(); ++u) {
                const Firing& f = enc.upward.steps[wide[u]];
                if (!f.members)
                    *G += preTerm(*G, f) * onReach;
            }
            Z = *G * reach;
        }
        for (std::size_t w = 0; w < wide.size(); ++w) {
            const Firing& f = enc.upward.steps[wide[w]];
            if (w >= u || f.members)
                Z += preTerm(Z, f) * L;
        }
        return Z;
    }

    // Z = least Z with Z = F union (pre(Z) intersect L), pre through the
    // transitions that are not wide and lie at level k or below, over the
    // levels from k.
    BDD close(const BDD& F, const BDD& L, int k) {
        if (F.IsZero() || L.IsZero())
            return F;
        k = std::min({dd::level(F), dd::level(L), nextTop[k]});
        if (k >= enc.places)                    // no transition below
            return F;
        dd::Key4 key{F.node(), L.node(), k, 0};
        auto found = memo.find(key);
        if (found != memo.end())
            return found->second.result;
        BDD Z = below(F, L, k);
        for (;;) {
            BDD before = Z;
            for (int u : atLevel[k])
                Z += preTerm(Z, enc.upward.steps[u]) * L;
            if (Z == before)                    // done?
                break;
            Z = below(Z, L, k);                 // re-close the parts
        }
        memo.emplace(key, Entry{F, L, Z});
        return Z;
    }

    struct Entry {
        BDD f, l, result;       // the handles keep the keyed nodes alive
    };

    // ite(x[k], close(Z1, L1, k + 1), close(Z0, L0, k + 1)): Z with both
    // parts at k closed under the transitions below k
    BDD below(const BDD& Z, const BDD& L, int k) {
        BDD hi = close(part(Z, k, true), part(L, k, true), k + 1);
        BDD lo = close(part(Z, k, false), part(L, k, false), k + 1);
        return dd::ite(enc.var[k], hi, lo);
    }

    const Encoding& enc;
    const BDD& reach;
    Simpler rule;               // for simpler functions (image.h)
    std::pair<BDD, BDD> limit;  // a limit L and a function of it on reach
    std::vector<int> wide;
    std::vector<std::vector<int>> atLevel;      // the others by their top
    std::vector<int> nextTop;   // least level >= k with some transition
    std::unordered_map<dd::Key4, Entry, dd::Key4Hash> memo;
};

}  // namespace

BDD plainEGInfinite(const Space& s, const BDD& B) {
    BDD T1 = B;
    BDD Y = s.reach;
    while (T1 != Y) {
        Y = T1;
        T1 = EX(s, Y) * B;
    }
    return T1;
}

BDD plainLeastAX(const Space& s, const BDD& R, const BDD& L) {
    BDD Z = R;
    BDD Y = dd::bddZero();
    while (Y != Z) {                            // done?
        Y = Z;
        Z = Y + (AX(s, Y) * L);
    }
    return Z;
}

BDD saturateEU(const Space& s, const BDD& R, const BDD& L) {
    return Saturation(s).leastEX(R, L);
}

// W(i+1) = W(i) intersect EX(W(i)), each W within the one before. From
// the second step on, a marking of W(i) without a successor in D(i) =
// W(i-1) minus W(i) still has the successor in W(i) that kept it in W(i):
// only C = W(i) intersect EX(D(i)) can leave, and EX of W restricted to the
// successors of C decides which of C stay.
BDD egInfinite(const Space& s, const BDD& B, int changeRatio) {
    if (B.IsZero() || B == s.reach)             // the plain loop does not run
        return B;
    PreImages pre(s.enc, s.reach, s.simpler);   // steps share their parts
    BDD W = pre(B, B);                          // first step: whole
    BDD D = B - W;
    dd::WiderCaches room;
    int wholeSteps = 1;
    StepChoice choice(changeRatio);
    while (!D.IsZero()) {                       // done?
        BDD next;
        if (choice.byChange(D, W)) {
            // lost a successor
            BDD C = preImg(s.enc, W, D, s.reach, s.simpler);
            if (C.IsZero())
                return W;
            BDD kept = preImg(s.enc, C, W * splitImg(s.enc, C), s.reach,
                              s.simpler);
            next = W - (C - kept);
        } else {
            if (++wholeSteps >= LONG_LOOP)      // each redoes much of the
                room.widen();                   // one before
            next = pre(B, W);                   // cut by the simpler set
        }
        D = W - next;
        W = next;
    }
    return W;
}

BDD dualLeastAX(const Space& s, const BDD& R, const BDD& L,
                const BDD& infinite) {
    if (R.IsZero())
        return R;
    BDD M = L - R;
    if (M.IsZero())
        return R;
    BDD out = s.reach - (L + R);
    BDD stop = M * s.dead;
    if (!out.IsZero())
        stop += preImg(s.enc, M, out, s.reach, s.simpler);  // EX(out)
    return R + (M - (saturateEU(s, stop, M) + infinite));
}
