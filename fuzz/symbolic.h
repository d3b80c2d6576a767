// symbolic.h: the harness of the two symbolic checkers, for the reader,
// order, image and evaluator of any Checker: the engine's Run, phase by
// phase, so that nothing is printed and nothing exits.
#pragma once

#include "run.h"

// The checker under test: ctlk.cc or ctl.cc, one per target.
Checker& fuzzedChecker();
