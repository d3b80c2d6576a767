// sat.cc: TCTL evaluation over the timed state graph. Takes the formula nodes
// (read.cc, which refused every node this file cannot evaluate), states and
// graph (graph.cc); every set is an ascending state list (lists.cc).
// Within one evaluation each node is evaluated once: a node may be the child
// of several others, and a formula of 99 rows can describe about 2^98 paths.
#include "tctl.h"

#include <cassert>
#include <cstring>
#include <map>

long long minT[MAX_STATES];
long long maxT[MAX_STATES];
long long unsetTimes[MAX_STATES];

// the list of every node evaluated since the last forgetResults
static std::map<const formula*, stateNode*> results;

void forgetResults()
{
    for (auto& r : results)
        release(r.second);
    results.clear();
}

enum Step { E_STEP, A_STEP };

static bool is(const char* text, const char* word)
{
    return std::strcmp(text, word) == 0;
}

static int edgeCount(int x)
{
    int j = 0;
    while (j < LIST_LEN && graph[x].succ[j] != -1)
        ++j;
    return j;
}

// { s in S : a place named f->op holds tokens in s }
static stateNode* placeProp(const stateNode* S, const formula* f)
{
    stateNode* first = nullptr;
    stateNode* last = nullptr;
    for (; S != nullptr; S = S->next) {
        const short* marked = states[S->stateIndex].markedPlaces;
        for (int k = 0; k < LIST_LEN && marked[k] != -1; ++k)
            if (is(places[marked[k]].name, f->op)) {
                append(first, last, S->stateIndex);
                break;
            }
    }
    return first;
}

// { s in S : the clock of transition f->op passes f->bound while in s }
static stateNode* clockAtom(const stateNode* S, const formula* f)
{
    stateNode* first = nullptr;
    stateNode* last = nullptr;
    for (; S != nullptr; S = S->next) {
        int s = S->stateIndex;
        const state& st = states[s];
        int k = 0;
        while (k < LIST_LEN && st.enabled[k] != -1 &&
               !is(transitions[st.enabled[k]].name, f->op))
            ++k;
        if (k == LIST_LEN || st.enabled[k] == -1)
            continue;
        // time already run on the clock when s is entered
        int c = transitions[st.enabled[k]].delay - st.remaining[k];
        if (c > f->bound)
            continue;
        for (int j = 0; j < edgeCount(s); ++j)
            if (c + graph[s].edgeDelay[j] >= f->bound) {
                append(first, last, s);
                break;
            }
    }
    return first;
}

static bool someSuccIn(int x, const stateNode* Z)
{
    for (int j = 0; j < edgeCount(x); ++j)
        if (isMember(Z, graph[x].succ[j]))
            return true;
    return false;
}

// A deadlock is in no A step: it has no successor to vouch for it.
static bool allSuccIn(int x, const stateNode* Z)
{
    for (int j = 0; j < edgeCount(x); ++j)
        if (!isMember(Z, graph[x].succ[j]))
            return false;
    return edgeCount(x) > 0;
}

// fixpoint(Z0, X, E) = least Z with Z = Z0 union { x in X : some succ in Z }
// fixpoint(Z0, X, A) = least Z with Z = Z0 union { x in X : succs all in Z,
//                                                   and at least one }
// Takes Z0 over: it is released once superseded.
static stateNode* fixpoint(stateNode* Z0, const stateNode* X, Step step)
{
    stateNode* Z = Z0;
    stateNode* Y = nullptr;
    while (!sameList(Z, Y)) {                       // done?
        release(Y);
        Y = Z;
        stateNode* New = nullptr;
        stateNode* last = nullptr;
        for (const stateNode* x = X; x != nullptr; x = x->next) {
            int s = x->stateIndex;
            if (step == E_STEP ? someSuccIn(s, Y) : allSuccIn(s, Y))
                append(New, last, s);               // one more step back
        }
        Z = unite(Y, New);
        release(New);
    }
    release(Y);
    return Z;
}

// For each x of Z: minT[x] and maxT[x], the least and greatest time from x to
// its first state of the targets along edges into Z; targets have 0.
// In an E form a path may circle inside Z: maxT is UNBOUNDED when a cycle of
// positive time is reachable without passing a target. In an A form every
// path from Z reaches the targets, so Z minus the targets has no cycle.
static void firstHitTimes(const stateNode* Z, const stateNode* targets)
{
    std::memcpy(minT, unsetTimes, sizeof minT);
    std::memcpy(maxT, unsetTimes, sizeof maxT);
    bool inZ[MAX_STATES] = {};
    bool target[MAX_STATES] = {};
    for (const stateNode* z = Z; z != nullptr; z = z->next)
        inZ[z->stateIndex] = true;
    for (const stateNode* z = targets; z != nullptr; z = z->next) {
        target[z->stateIndex] = true;
        minT[z->stateIndex] = maxT[z->stateIndex] = 0;
    }

    // Longest paths settle within |Z| passes; a state still growing in the
    // pass after that sits on or before a cycle of positive time.
    bool endless[MAX_STATES] = {};
    int passes = listLength(Z) + 1;
    bool changed = true;
    for (int pass = 1; pass <= passes && changed; ++pass) {
        changed = false;
        for (const stateNode* z = Z; z != nullptr; z = z->next) {
            int x = z->stateIndex;
            for (int j = 0; j < edgeCount(x) && !target[x]; ++j) {
                int v = graph[x].succ[j];
                long long d = graph[x].edgeDelay[j];
                if (!inZ[v] || minT[v] == -1)
                    continue;
                if (minT[x] == -1 || minT[v] + d < minT[x]) {
                    minT[x] = minT[v] + d;
                    changed = true;
                }
                if (maxT[x] == -1 || maxT[v] + d > maxT[x]) {
                    maxT[x] = maxT[v] + d;
                    changed = true;
                    if (pass == passes)
                        endless[x] = true;
                }
            }
        }
    }
    // whatever reaches an endless state before a target is endless too
    for (changed = true; changed;) {
        changed = false;
        for (const stateNode* z = Z; z != nullptr; z = z->next) {
            int x = z->stateIndex;
            for (int j = 0; j < edgeCount(x) && !endless[x] && !target[x]; ++j)
                if (endless[graph[x].succ[j]])   // only states of Z - targets
                    endless[x] = changed = true;
        }
    }
    for (const stateNode* z = Z; z != nullptr; z = z->next)
        if (endless[z->stateIndex])
            maxT[z->stateIndex] = UNBOUNDED;
}

// Some path within the bound (E) looks at the quickest path for "<" and "<="
// and at the slowest for ">" and ">="; every path (A) the other way round.
static bool meetsBound(const formula* f, int z, Step step)
{
    bool upper = f->cmp[0] == '<';
    long long t = (upper == (step == E_STEP)) ? minT[z] : maxT[z];
    long long b = f->bound;
    if (is(f->cmp, "<="))
        return t <= b;
    if (is(f->cmp, "<"))
        return t < b;
    if (is(f->cmp, ">="))
        return t >= b;
    return t > b;
}

// until(R, X, step) = fixpoint(R, X, step), filtered by the node's time bound
// when it has one
static stateNode* until(const formula* f, const stateNode* R,
                        const stateNode* X, Step step)
{
    stateNode* Z = fixpoint(copyList(R), X, step);
    if (is(f->cmp, "0"))
        return Z;
    firstHitTimes(Z, R);
    stateNode* first = nullptr;
    stateNode* last = nullptr;
    for (const stateNode* z = Z; z != nullptr; z = z->next)
        if (meetsBound(f, z->stateIndex, step))
            append(first, last, z->stateIndex);
    release(Z);
    return first;
}

// Atoms go by the first letter of their name, operators by their whole text;
// "true" never gets here, and the reader let no other text through.
static stateNode* evaluate(stateNode* S, const formula* f)
{
    const char* op = f->op;
    if (op[0] == 'p' || op[0] == 'c')
        return placeProp(S, f);
    if (op[0] == 't')
        return clockAtom(S, f);
    if (is(op, "and")) {
        stateNode* L = Sat(S, f->left);
        return intersect(L, Sat(S, f->right));
    }
    if (is(op, "or")) {
        stateNode* L = Sat(S, f->left);
        return unite(L, Sat(S, f->right));
    }
    if (is(op, "not"))
        return subtract(S, Sat(S, f->right));
    if (is(op, "EU") || is(op, "AU")) {
        stateNode* R = Sat(S, f->right);
        stateNode* L = Sat(S, f->left);
        return until(f, R, L, op[0] == 'E' ? E_STEP : A_STEP);
    }
    if (is(op, "Rarrow")) {
        stateNode* notL = subtract(S, Sat(S, f->left));
        stateNode* result = unite(notL, Sat(S, f->right));
        release(notL);
        return result;
    }
    if (is(op, "AG")) {
        // AG R = S minus the states that can reach a state outside R
        stateNode* Z = fixpoint(subtract(S, Sat(S, f->right)), S, E_STEP);
        stateNode* result = subtract(S, Z);
        release(Z);
        return result;
    }
    assert(is(op, "EF") || is(op, "AF"));
    return until(f, Sat(S, f->right), S, op[0] == 'E' ? E_STEP : A_STEP);
}

// Sat(S, f) = { s in S : s satisfies f }
stateNode* Sat(stateNode* S, const formula* f)
{
    if (is(f->op, "true"))
        return S;
    auto known = results.find(f);
    if (known != results.end())
        return known->second;
    stateNode* result = evaluate(S, f);
    results[f] = result;
    return result;
}
