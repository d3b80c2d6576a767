// fire.cc: the timed firing rule. Takes the transitions of the Net
// (read.cc); says which transitions fire next from a state and builds the
// successor of each firing, with the clocks carried over, restarted, frozen
// or resumed. Assumes the reader's checks: list entries name places of the
// net, delays are 0 or more. Allocates nothing.
#include "fire.h"

namespace {

// position of transition u in a clock list, or -1
int clockOf(const ShortList<Clock>& clocks, int u) {
    for (int k = 0; k < clocks.size(); ++k)
        if (clocks[k].transition == u)
            return k;
    return -1;
}

bool isMarked(const ShortList<Tokens>& marking, int q) {
    for (const Tokens& m : marking)
        if (m.place == q)
            return true;
    return false;
}

} // namespace

int minClock(const ShortList<Clock>& running) {
    int m = HORIZON;
    for (const Clock& c : running)
        if (c.time < m)
            m = c.time;
    return m == HORIZON ? -1 : m;
}

// Starts at 0.0, so a due transition of negative priority never fires.
float maxPriority(const Net& net, const ShortList<int>& transitions) {
    float p = 0.0f;
    for (int u : transitions)
        if (net.transitions[u].priority > p)
            p = net.transitions[u].priority;
    return p;
}

// One token in each input place is enough, whatever the counts.
ShortList<int> enabledSet(const Net& net, const ShortList<Tokens>& marking) {
    ShortList<int> enabled;
    int n = static_cast<int>(net.transitions.size());
    for (int u = 0; u < n; ++u) {
        bool all = true;
        for (int q : net.transitions[u].pre)
            all = all && isMarked(marking, q);
        if (all)
            enabled.push(u);
    }
    return enabled;
}

ShortList<int> nextFiring(const Net& net, const State& S) {
    ShortList<int> firing;
    int m = minClock(S.running);
    if (m == -1)
        return firing;
    ShortList<int> candidates;
    for (const Clock& c : S.running)
        if (c.time == m)
            candidates.push(c.transition);
    float p = maxPriority(net, candidates);
    for (int u : candidates)
        if (net.transitions[u].priority == p)
            firing.push(u);
    return firing;
}

Firing fire(const Net& net, const State& S, int t) {
    const Transition& tr = net.transitions[t];
    Firing f;
    State& N = f.next;

    // tokens: survivors in S's order, then newly marked places
    for (const Tokens& m : S.marking) {
        bool in = indexOf(tr.pre, m.place) != -1;
        bool out = indexOf(tr.post, m.place) != -1;
        if (in == out)
            N.marking.push(m);
        else if (out)
            N.marking.push({m.place, m.count + 1});
        else if (m.count > 1)
            N.marking.push({m.place, m.count - 1});
    }
    for (int q : tr.post)
        if (!isMarked(S.marking, q))
            N.marking.push({q, 1});

    int fired = clockOf(S.running, t);
    f.delay = S.running[fired].time;

    for (int u : enabledSet(net, N.marking)) {
        int kk = clockOf(S.running, u);
        int q = clockOf(S.frozen, u);
        int time;
        if (kk != -1 && kk != fired)
            time = S.running[kk].time - f.delay;      // carried over
        else if (u == t)
            time = tr.delay;                          // restarted
        else if (q != -1)
            time = S.frozen[q].time;                  // resumed
        else
            time = net.transitions[u].delay;          // started
        N.running.push({u, time});
    }

    // The fired transition never keeps a clock, even when suspendable.
    int n = static_cast<int>(net.transitions.size());
    for (int v = 0; v < n; ++v) {
        if (!net.transitions[v].suspendable || v == t ||
            clockOf(N.running, v) != -1)
            continue;
        int q = clockOf(S.frozen, v);
        int kk = clockOf(S.running, v);
        if (q != -1)
            N.frozen.push(S.frozen[q]);                         // stays
        else if (kk != -1)
            N.frozen.push({v, S.running[kk].time - f.delay});   // freezes
    }
    return f;
}
