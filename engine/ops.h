// ops.h: the operator of a formula node, as the evaluator dispatches on it.
// The reader asks it too, to check that every operand the evaluator will
// read is present.
#pragma once

#include <vector>

#include "model.h"

enum class Op {
    True, Prop, Not, And, AndChain, EX, EG, EU, K, EA, DA, CA,
    DeadL, Or, Rarrow, AX, EF, AF, AU, AG
};

// The operator of a node, by the tests of the dispatch in their order; K,
// EA, DA and CA only with knowledge (ctlkcheck), else their texts fall
// through to the later tests.
Op classify(const formula* f, bool knowledge);

// A chain: the node, then the nodes reached through one link.
std::vector<const formula*> chain(const formula* f, bool viaRight);

// The places that a proposition node (Op::Prop) tests. A single place name
// takes the first place of that name, in ascending place number; a
// conjunction chain through right links, or a disjunction chain through
// left links, takes every place whose name the chain names. Its set: the
// markings with all of the places marked (conj) or some of them, and none
// where no place matched.
struct Proposition {
    bool conj = true;
    std::vector<int> places;
};
Proposition propositionOf(const Model& model, const formula* f);
