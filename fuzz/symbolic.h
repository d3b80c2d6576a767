// symbolic.h: the harness of the two symbolic checkers, for the reader,
// order, image and evaluator of any Checker. The driver's phases are called
// one by one, so that nothing is printed and nothing exits.
#pragma once

#include "engine.h"

// The checker under test: ctlk.cc or ctl.cc, one per target.
const Checker& fuzzedChecker();
