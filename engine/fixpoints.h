// fixpoints.h: the temporal fixpoints of the evaluator. Each fast function
// yields exactly the set of the plain loop it replaces (the differential
// tests in test/fixpoint_test.cc hold them against those loops on random
// nets); only the work differs.
//
// Successors, paths and deadlocks are those of preImg (EX):
//   EX(Z) = preImg(Z)
//   AX(Z) = EX(Z) minus EX(reach minus Z)
//   dead  = reach minus EX(reach)
#pragma once

#include "encode.h"
#include "image.h"

// What the fixpoints work in: the encoding and the final reach with its
// deadlocks. Every set given to the functions below lies within reach.
struct Space {
    const Encoding& enc;
    const BDD& reach;
    const BDD& dead;
    // when a function stands for a set on reach (image.h)
    Simpler simpler = {};
};

// The plain loops, kept as the reference of the others.
// EGinf(B) = greatest W with W = B intersect EX(W), except that B = reach
// is returned as it is (the loop starts from reach and stops at once; the
// union with EG's deadlock part is reach either way)
BDD plainEGInfinite(const Space& s, const BDD& B);
// AU(L, R) = least Z with Z = R union (AX(Z) intersect L)
BDD plainLeastAX(const Space& s, const BDD& R, const BDD& L);

// EU(L, R) = least Z with Z = R union (EX(Z) intersect L), for L within
// reach: the set of backReach, by saturation. The local transitions close
// the parts of a set below a level before those above it are taken; the
// wide ones come in chained passes between closures.
BDD saturateEU(const Space& s, const BDD& R, const BDD& L);

// EGinf(B) = the set of plainEGInfinite, by fewer or cheaper steps. A step
// re-examines only the markings that lost a successor in the step before
// when the lost ones make a diagram changeRatio times smaller than the set
// (0: whenever it can; after whole steps in a row it asks less often);
// else it takes a whole step (cheaper for long thin layers of a large set),
// reusing the terms of the parts that it shares with the set of the step
// before.
const int CHANGE_RATIO = 4;
BDD egInfinite(const Space& s, const BDD& B, int changeRatio = CHANGE_RATIO);

// AU(L, R) = the set of plainLeastAX, through the existential dual: a
// marking of M = L minus R is outside AU(L, R) when some path stays in M
// for ever, up to a deadlock, or up to a step out of both L and R:
//   AU(L, R) = R union (M minus (EU(M, stop) union EGinf(M)))
//   stop     = M intersect (dead union EX(reach minus (L union R)))
// infinite = EGinf(M) is given by the caller (who may know it already).
BDD dualLeastAX(const Space& s, const BDD& R, const BDD& L,
                const BDD& infinite);
