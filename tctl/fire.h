// fire.h: the timed firing rule: what a state of a KELMO is, which
// transitions fire next from it, and the successor of each firing.
#pragma once

#include "read.h"

const int HORIZON = 500;   // a time to run at or past it never expires next

struct Tokens {
    int place;
    int count;   // 1 or more
};

struct Clock {
    int transition;
    int time;    // time still to run, or frozen
};

// Equal states list the same marking, perhaps in another order, and the
// same clocks (sameState, graph.h).
struct State {
    ShortList<Tokens> marking;  // places holding tokens, in the order marked
    ShortList<Clock> running;   // enabled transitions, ascending
    ShortList<Clock> frozen;    // disabled suspendable ones, ascending
};

struct Firing {
    State next;   // the successor
    int delay;    // the time that elapsed: the least time to run in the state
};

// least time below the horizon, or -1 when there is none
int minClock(const ShortList<Clock>& running);
// greatest priority of the listed transitions, but never below 0.0
float maxPriority(const Net& net, const ShortList<int>& transitions);
// enabledSet(m) = { u : every place of pre u is marked in m }, ascending
ShortList<int> enabledSet(const Net& net, const ShortList<Tokens>& marking);
// nextFiring(S) = { u running in S : least time to run, below the horizon,
//                   and highest priority }, ascending
ShortList<int> nextFiring(const Net& net, const State& S);
// the successor of S when t, an entry of nextFiring(S), fires
Firing fire(const Net& net, const State& S, int t);
