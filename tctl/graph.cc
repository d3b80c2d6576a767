// graph.cc: the timed state graph. Takes the Net (read.cc) and the firing
// rule (fire.cc); explores breadth-first from the initial marking, finds
// states seen before through the hash chains, and leaves a Graph of at most
// 100 states with the edges of every state explored, each with the time
// that elapsed.
#include "graph.h"

namespace {

int tokensOf(const State& s, int q) {
    for (const Tokens& m : s.marking)
        if (m.place == q)
            return m.count;
    return 0;
}

// the places in ascending number, the clocks of the transitions enabled
State initialState(const Net& net) {
    State s0;
    int n = static_cast<int>(net.places.size());
    for (int q = 0; q < n; ++q)
        if (net.places[q].tokens != 0)
            s0.marking.push({q, net.places[q].tokens});
    for (int u : enabledSet(net, s0.marking))
        s0.running.push({u, net.transitions[u].delay});
    return s0;
}

// Number of the stored state equal to N, or of N itself once stored; -1
// when N would be the 101st state.
int findOrStore(Graph& g, const State& N) {
    std::vector<int>& chain = g.chains[hashKey(N)];
    for (int s : chain)
        if (sameState(N, g.states[s]))
            return s;
    if (g.states.size() == static_cast<std::size_t>(MAX_STATES))
        return -1;
    int s = static_cast<int>(g.states.size());
    g.states.push_back(N);
    g.edges.emplace_back();
    chain.push_back(s);
    return s;
}

} // namespace

int hashKey(const State& s) {
    int sum = 0;
    for (const Tokens& m : s.marking)
        sum += m.place;
    return sum % HASH_SIZE;
}

// Markings are equal as sets of (place, count), whatever the order of their
// entries; the clock lists are compared whole, frozen clocks included, since
// a frozen clock changes what the state can do later.
bool sameState(const State& A, const State& B) {
    if (A.marking.size() != B.marking.size())
        return false;
    for (const Tokens& m : A.marking)
        if (tokensOf(B, m.place) != m.count)
            return false;
    if (A.running.size() != B.running.size() ||
        A.frozen.size() != B.frozen.size())
        return false;
    for (int k = 0; k < A.running.size(); ++k)
        if (A.running[k].transition != B.running[k].transition ||
            A.running[k].time != B.running[k].time)
            return false;
    for (int k = 0; k < A.frozen.size(); ++k)
        if (A.frozen[k].transition != B.frozen[k].transition ||
            A.frozen[k].time != B.frozen[k].time)
            return false;
    return true;
}

Graph generateGraph(const Net& net) {
    Graph g;
    g.states.reserve(MAX_STATES);
    g.edges.reserve(MAX_STATES);
    findOrStore(g, initialState(net));
    for (std::size_t i = 0; i < g.states.size() && !g.tooManyStates; ++i) {
        for (int t : nextFiring(net, g.states[i])) {
            Firing f = fire(net, g.states[i], t);
            int target = findOrStore(g, f.next);
            if (target == -1) {
                g.tooManyStates = true;
                break;
            }
            g.edges[i].push({target, f.delay});
        }
    }
    return g;
}

StateList allStates(const Graph& graph) {
    StateList all;
    for (std::size_t s = 0; s < graph.states.size(); ++s)
        all.append(static_cast<int>(s));
    return all;
}
