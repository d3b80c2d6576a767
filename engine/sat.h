// sat.h: the CTL evaluator, the phase after reachability. Every result is a
// set of reachable markings.
#pragma once

#include <optional>
#include <unordered_map>

#include "encode.h"
#include "fixpoints.h"
#include "model.h"
#include "ops.h"

class Evaluator;
class MarkingEvaluator;
class Rows;

// The least limit on the nodes of a propositional node's function.
const int MIN_PREDICATE_NODES = 64;

// The knowledge operators of a checker with agents (ctlkcheck): K, EA, DA
// and CA, each evaluated on the evaluator's sets, diagrams or markings one
// by one.
class Knowledge {
public:
    virtual ~Knowledge() = default;
    virtual BDD evaluate(Evaluator& ev, Op op, const formula* f) = 0;
    virtual Rows evaluate(MarkingEvaluator& ev, Op op, const formula* f) = 0;
};

// Paths, successors and deadlocks are those of preImg. Without knowledge
// (plain CTL), K, EA, DA and CA texts are always-globally.
class Evaluator {
public:
    using Set = BDD;

    Evaluator(const Model& model, const Encoding& enc, const BDD& reach,
              Knowledge* knowledge);

    // The markings of reach that satisfy the formula at root. Each node is
    // evaluated once per call, however many parents share it.
    BDD satFormula(const formula* root);
    // Within satFormula: the value of one node (kept until the formula is
    // done).
    BDD Sat(const formula* f);

    const Model& model() const { return net; }
    const Encoding& encoding() const { return enc; }
    const BDD& reach() const { return reachable; }

    // The operators of dispatch.h.
    bool knows() const { return know != nullptr; }
    BDD proposition(const formula* f);
    BDD dead();
    BDD EX(const BDD& Z);
    BDD AX(const BDD& Z);
    BDD EG(const BDD& R);
    BDD leastEX(const BDD& R, const BDD& L);
    BDD leastAX(const BDD& R, const BDD& L);
    BDD knowledge(Op op, const formula* f);

private:
    BDD evaluate(const formula* f);
    BDD placesOf(const formula* f);
    const BDD* predicate(const formula* f);
    std::optional<BDD> combine(const formula* f);
    BDD infinite(const BDD& B);
    Space space() const { return Space{enc, reachable, deadlocks, rule}; }

    const Model& net;
    const Encoding& enc;
    BDD reachable;
    Knowledge* know;
    std::unordered_map<const formula*, BDD> memo;   // this formula's nodes
    // the functions of its propositional nodes (none: not one, or too large)
    std::unordered_map<const formula*, std::optional<BDD>> predicates;
    int predicateNodes = -1;            // their limit, once asked for
    BDD deadlocks;                      // once asked for
    bool deadlocksKnown = false;
    Simpler rule;       // for the simpler functions of sets on reach
    PreImageMemo preImages;     // for sets asked again
    // EGinf by its argument's node, for the whole run; the handles keep
    // the keyed nodes alive.
    std::unordered_map<int, std::pair<BDD, BDD>> infinitePart;
};
