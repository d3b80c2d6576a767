// ops.h: the operator of a formula node, as the evaluator dispatches on it.
// The reader asks it too, to check that every operand the evaluator will
// read is present.
#pragma once

#include "model.h"

enum class Op {
    True, Prop, Not, And, AndChain, EX, EG, EU, K, EA, DA, CA,
    DeadL, Or, Rarrow, AX, EF, AF, AU, AG
};

// The operator of a node, by the tests of the dispatch in their order; K,
// EA, DA and CA only with knowledge (ctlkcheck), else their texts fall
// through to the later tests.
Op classify(const formula* f, bool knowledge);
