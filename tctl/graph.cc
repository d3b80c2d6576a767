// graph.cc: the timed state graph. Takes places and transitions (read.cc) and
// the firing rule (fire.cc); explores breadth-first from the initial marking,
// finds states seen before through hashTable, and leaves states, graph,
// lastState and allStates. Stops when a 101st distinct state turns up.
#include "tctl.h"

state states[MAX_STATES];
int lastState;
stateEdges graph[MAX_STATES];
stateNode* hashTable[HASH_SIZE];
stateNode* allStates;

// Token counts and clocks stay out of the key: states that differ only in
// them share a chain.
static int hashKey(const state& s)
{
    int sum = 0;
    for (int k = 0; k < LIST_LEN && s.markedPlaces[k] != -1; ++k)
        sum += s.markedPlaces[k];
    return sum % HASH_SIZE;
}

static int tokensOf(const state& s, int q)
{
    for (int k = 0; k < LIST_LEN && s.markedPlaces[k] != -1; ++k)
        if (s.markedPlaces[k] == q)
            return s.markedTokens[k];
    return 0;
}

// Markings are equal as sets of (place, count), whatever the order of their
// entries; the clock lists are compared whole, frozen clocks included, since a
// frozen clock changes what the state can do later.
bool sameState(const state& A, const state& B)
{
    for (int k = 0; k < LIST_LEN && A.markedPlaces[k] != -1; ++k)
        if (tokensOf(B, A.markedPlaces[k]) != A.markedTokens[k])
            return false;
    for (int k = 0; k < LIST_LEN && B.markedPlaces[k] != -1; ++k)
        if (tokensOf(A, B.markedPlaces[k]) != B.markedTokens[k])
            return false;
    for (int k = 0; k < LIST_LEN; ++k)
        if (A.enabled[k] != B.enabled[k] || A.remaining[k] != B.remaining[k] ||
            A.suspended[k] != B.suspended[k] || A.frozen[k] != B.frozen[k])
            return false;
    return true;
}

static void initialState()
{
    state& s0 = states[0];
    s0 = emptyState;
    int n = 0;
    for (int i = 0; i < MAX_PLACES && places[i].name[0] != '\0'; ++i)
        if (places[i].tokens != 0) {
            s0.markedPlaces[n] = i;
            s0.markedTokens[n++] = places[i].tokens;
        }
    enabledSet(s0.markedPlaces);
    for (int k = 0; k < LIST_LEN && enabledList[k] != -1; ++k) {
        s0.enabled[k] = enabledList[k];
        s0.remaining[k] = transitions[enabledList[k]].delay;
    }
    stateNode* last = nullptr;
    append(hashTable[hashKey(s0)], last, 0);
    lastState = 0;
}

// Number of the stored state equal to N, or of N itself once stored; -1 when
// N would be the 101st state.
static int findOrStore(const state& N)
{
    stateNode*& chain = hashTable[hashKey(N)];
    stateNode* last = nullptr;
    for (stateNode* node = chain; node != nullptr; node = node->next) {
        if (sameState(N, states[node->stateIndex]))
            return node->stateIndex;
        last = node;
    }
    if (++lastState == MAX_STATES)
        return -1;
    states[lastState] = N;
    append(chain, last, lastState);
    return lastState;
}

void generateGraph()
{
    initialState();
    for (int i = 0; i <= lastState && lastState < MAX_STATES; ++i) {
        nextFiring(states[i]);
        for (int j = 0; j < LIST_LEN && fireList[j] != -1; ++j) {
            state N = fire(states[i], fireList[j]);
            int target = findOrStore(N);
            if (target == -1)
                break;
            graph[i].succ[j] = target;
            graph[i].edgeDelay[j] = curDelay;
        }
    }
    stateNode* last = nullptr;
    for (int s = 0; s <= lastState && s < MAX_STATES; ++s)
        append(allStates, last, s);
}

void releaseGraph()
{
    for (stateNode*& chain : hashTable) {
        release(chain);
        chain = nullptr;
    }
    release(allStates);
    allStates = nullptr;
    lastState = 0;
}
