// fire.cc: the timed firing rule. Takes transitions (read.cc); says which
// transitions fire next from a state and builds the successor of each firing,
// with the clocks carried over, restarted, frozen or resumed. Allocates nothing.
#include "tctl.h"

int enabledList[LIST_LEN];
int candidates[LIST_LEN];
int fireList[LIST_LEN];
int curDelay;
state emptyState;
state succState;

// position of v in a -1-ended list of 30 entries, or -1
template <class T>
static int indexOf(const T* list, int v)
{
    for (int k = 0; k < LIST_LEN && list[k] != -1; ++k)
        if (list[k] == v)
            return k;
    return -1;
}

static bool named(int u)
{
    return u < MAX_TRANSITIONS && transitions[u].name[0] != '\0';
}

int minClock(const int* list)
{
    int m = HORIZON;
    for (int k = 0; k < LIST_LEN && list[k] != -1; ++k)
        if (list[k] < HORIZON && list[k] < m)
            m = list[k];
    return m == HORIZON ? -1 : m;
}

// Starts at 0.0, so a due transition of negative priority never fires.
float maxPriority(const int* list)
{
    float p = 0.0f;
    for (int k = 0; k < LIST_LEN && list[k] != -1; ++k)
        if (transitions[list[k]].priority > p)
            p = transitions[list[k]].priority;
    return p;
}

// enabledList = { u : every place of pre u is marked }, ascending
void enabledSet(const short* marking)
{
    for (int k = 0; k < LIST_LEN; ++k)
        enabledList[k] = -1;
    int n = 0;
    for (int u = 0; named(u); ++u) {
        const short* pre = transitions[u].pre;
        bool enabled = true;
        for (int k = 0; k < LIST_LEN && pre[k] != -1 && enabled; ++k)
            enabled = indexOf(marking, pre[k]) != -1;
        if (enabled)
            enabledList[n++] = u;
    }
}

// fireList = { u in enabled S : least remaining time below the horizon,
//              highest priority }, ascending
void nextFiring(const state& S)
{
    for (int k = 0; k < LIST_LEN; ++k)
        fireList[k] = candidates[k] = -1;
    int m = minClock(S.remaining);
    if (m == -1)
        return;
    int n = 0;
    for (int k = 0; k < LIST_LEN && S.enabled[k] != -1; ++k)
        if (S.remaining[k] == m)
            candidates[n++] = S.enabled[k];
    float p = maxPriority(candidates);
    n = 0;
    for (int k = 0; k < LIST_LEN && candidates[k] != -1; ++k)
        if (transitions[candidates[k]].priority == p)
            fireList[n++] = candidates[k];
}

static void addToken(state& N, int& n, int q, int count)
{
    N.markedPlaces[n] = q;
    N.markedTokens[n] = count;
    ++n;
}

state fire(const state& S, int t)
{
    const transition& tr = transitions[t];
    state& N = succState;
    N = emptyState;

    // tokens: survivors in S's order, then newly marked places
    int n = 0;
    for (int k = 0; k < LIST_LEN && S.markedPlaces[k] != -1; ++k) {
        int q = S.markedPlaces[k];
        int c = S.markedTokens[k];
        bool in = indexOf(tr.pre, q) != -1;
        bool out = indexOf(tr.post, q) != -1;
        if (in == out)
            addToken(N, n, q, c);
        else if (out)
            addToken(N, n, q, c + 1);
        else if (c > 1)
            addToken(N, n, q, c - 1);
    }
    for (int k = 0; k < LIST_LEN && tr.post[k] != -1; ++k)
        if (indexOf(S.markedPlaces, tr.post[k]) == -1)
            addToken(N, n, tr.post[k], 1);

    int fired = indexOf(S.enabled, t);
    curDelay = S.remaining[fired];

    enabledSet(N.markedPlaces);
    for (int i = 0; i < LIST_LEN; ++i) {
        int u = enabledList[i];
        N.enabled[i] = u;
        if (u == -1)
            continue;
        int kk = indexOf(S.enabled, u);
        int q = indexOf(S.suspended, u);
        if (kk != -1 && kk != fired)
            N.remaining[i] = S.remaining[kk] - curDelay;   // carried over
        else if (u == t)
            N.remaining[i] = tr.delay;                     // restarted
        else if (transitions[u].is_suspend && q != -1)
            N.remaining[i] = S.frozen[q];                  // resumed
        else
            N.remaining[i] = transitions[u].delay;         // started
    }

    // The fired transition never keeps a clock, even when suspendable.
    int f = 0;
    for (int v = 0; named(v); ++v) {
        if (!transitions[v].is_suspend || v == t || indexOf(N.enabled, v) != -1)
            continue;
        int q = indexOf(S.suspended, v);
        int kk = indexOf(S.enabled, v);
        if (q != -1) {
            N.suspended[f] = v;
            N.frozen[f++] = S.frozen[q];
        } else if (kk != -1) {
            N.suspended[f] = v;
            N.frozen[f++] = S.remaining[kk] - curDelay;
        }
    }
    return N;
}
