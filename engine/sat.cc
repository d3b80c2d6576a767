// sat.cc: the CTL evaluator shared by both checkers. Takes a formula root
// and the final reach; every result lies within reach. The knowledge
// operators of ctlkcheck come in through Knowledge.
//
// Paths, successors and deadlocks are those of preImg:
//   EX(Z) = preImg(Z)
//   AX(Z) = EX(Z) minus EX(reach minus Z)
//   dead  = reach minus EX(reach)
// The temporal fixpoints are those of fixpoints.h: the same sets as the
// plain loops, by less work.

#include "sat.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dispatch.h"
#include "fixpoints.h"
#include "image.h"

Evaluator::Evaluator(const Model& model, const Encoding& e, const BDD& reach,
                     Knowledge* knowledge)
    : net(model), enc(e), reachable(reach), know(knowledge),
      rule(simplerRule(reach)), preImages(e, reachable, rule) {}

BDD Evaluator::EX(const BDD& Z) {
    return preImages(reachable, Z);
}

// The markings with a successor outside Z are looked for only among those
// with one in Z.
BDD Evaluator::AX(const BDD& Z) {
    BDD some = EX(Z);
    if (some.IsZero())
        return some;
    return some - preImages(some, reachable - Z);
}

// The deadlocks, computed once however many EG and DeadL nodes ask for
// them.
BDD Evaluator::dead() {
    if (!deadlocksKnown) {
        deadlocks = reachable - EX(reachable);
        deadlocksKnown = true;
    }
    return deadlocks;
}

// Z = least fixpoint of Z = R union (EX(Z) intersect L); L lies within
// reach, as every result does.
BDD Evaluator::leastEX(const BDD& R, const BDD& L) {
    return saturateEU(space(), R, L);
}

// Z = least fixpoint of Z = R union (AX(Z) intersect L), by the dual of
// fixpoints.h. Many AU and some AF add nothing to R, where the dual's EX of
// the outside, deadlocks and EG step cost more than a look at the
// markings of L with a successor in R: a marking of C = (L minus R)
// intersect EX(R) joins only with no successor outside R. Where the
// outside has no simpler function on reach, its part that C can reach is
// made first: the successors of C outside R.
BDD Evaluator::leastAX(const BDD& R, const BDD& L) {
    if (R.IsZero())
        return R;
    BDD C = preImages(L - R, R);                        // candidates
    if (C.IsZero())
        return R;
    std::optional<BDD> leaving = preImages.bySimpler(C, reachable - R);
    if (!leaving) {
        BDD outside = (reachable - R) * splitImg(enc, C);
        leaving = preImg(enc, C, outside);
    }
    if (C == *leaving)                          // none joins: done
        return R;
    dead();                             // space() refers to the deadlocks
    return dualLeastAX(space(), R, L, infinite(L - R));
}

// EGinf(B), kept for the run: AF R and EG not R of one run share it.
BDD Evaluator::infinite(const BDD& B) {
    auto found = infinitePart.find(B.node());
    if (found != infinitePart.end())
        return found->second.second;
    BDD W = egInfinite(space(), B);
    infinitePart.emplace(B.node(), std::make_pair(B, W));
    return W;
}

// EG R: some path stays within R for ever, or up to a deadlock in R.
BDD Evaluator::EG(const BDD& R) {
    BDD T1 = infinite(R);
    BDD T2 = leastEX(R * dead(), R);            // deadlock part
    return T1 + T2;
}

// Propositions: a single place name, a conjunction chain through right
// links or a disjunction chain through left links. Place names are
// compared in ascending place number; the first match decides a single
// name, every match counts in a chain. The function of the places, without
// reach: nothing where no name matches.
BDD Evaluator::placesOf(const formula* f) {
    Proposition p = propositionOf(net, f);
    if (p.places.empty())                       // no name matched
        return dd::bddZero();
    BDD c = p.conj ? dd::bddOne() : dd::bddZero();
    for (int q : p.places) {
        if (p.conj)
            c *= enc.placeVar(q);
        else
            c += enc.placeVar(q);
    }
    return c;
}

// The function of the places that a node built of propositions alone
// (true, places, not, and, or, implies) stands for, over every marking:
// its set is that function within reach. Small functions of the places
// are far cheaper to combine than their sets within a large reach, so
// such a node meets reach once, at its top. None for another operator, or
// where a function grows past the limit: then the node's set is made from
// its operands' sets, as any other node's. The limit is the square root of
// reach's nodes (64 at least): one operation on two kept functions costs
// no more than one on reach, however large its result.
const BDD* Evaluator::predicate(const formula* f) {
    auto found = predicates.find(f);
    if (found != predicates.end())
        return found->second ? &*found->second : nullptr;
    if (predicateNodes < 0) {
        double root = std::sqrt(double(dd::packageNodes(reachable)));
        predicateNodes = std::max(MIN_PREDICATE_NODES, int(root));
    }
    std::optional<BDD> value = combine(f);
    auto& slot = predicates[f];
    slot = std::move(value);
    return slot ? &*slot : nullptr;
}

std::optional<BDD> Evaluator::combine(const formula* f) {
    Op op = classify(f, know != nullptr);
    BDD value;
    switch (op) {
    case Op::True:
        return dd::bddOne();
    case Op::Prop:
        value = placesOf(f);
        break;
    case Op::AndChain:
        value = dd::bddOne();
        for (const formula* n : chain(f, true)) {
            const BDD* operand = predicate(n->left);
            if (!operand)
                return std::nullopt;
            value *= *operand;
            if (dd::packageNodes(value) > predicateNodes)
                return std::nullopt;
        }
        return value;
    case Op::Not:
    case Op::And:
    case Op::Or:
    case Op::Rarrow: {
        const BDD* R = predicate(f->right);
        if (!R)
            return std::nullopt;
        if (op == Op::Not)
            return !*R;
        const BDD* L = predicate(f->left);
        if (!L)
            return std::nullopt;
        value = op == Op::And ? *L * *R : op == Op::Or ? *L + *R : !*L + *R;
        break;
    }
    default:
        return std::nullopt;
    }
    if (dd::packageNodes(value) > predicateNodes)
        return std::nullopt;
    return value;
}

BDD Evaluator::proposition(const formula* f) {
    return reachable * placesOf(f);
}

BDD Evaluator::knowledge(Op op, const formula* f) {
    return know->evaluate(*this, op, f);
}

// A node of propositions alone meets reach once, at its top.
BDD Evaluator::evaluate(const formula* f) {
    if (const BDD* p = predicate(f))
        return reachable * *p;
    return dispatch(*this, f);
}

BDD Evaluator::Sat(const formula* f) {
    auto found = memo.find(f);
    if (found != memo.end())
        return found->second;
    BDD value = evaluate(f);
    memo.emplace(f, value);
    return value;
}

BDD Evaluator::satFormula(const formula* root) {
    memo.clear();
    predicates.clear();
    BDD result = Sat(root);
    memo.clear();
    predicates.clear();
    return result;
}
