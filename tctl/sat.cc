// sat.cc: TCTL evaluation over the timed state graph. Takes the formula's
// nodes (read.cc, which refused every node this file cannot evaluate) and
// the Graph (graph.cc); every set is a StateList (lists.cc). Leaves the
// result of each node evaluated in the Evaluation, and the times of the last
// timed operator in its minT and maxT.
// Within one evaluation each node is evaluated once: a formula of 99 rows
// can describe about 2^98 paths.
#include "sat.h"

#include <cassert>

Evaluation::Evaluation(const Net& net, const Graph& graph,
                       const Formula& formula)
    : net(net), graph(graph), formula(formula), all(allStates(graph)),
      results(formula.nodes.size()) {
    minT.fill(-1);
    maxT.fill(-1);
}

namespace {

enum Step { E_STEP, A_STEP };

// { s : a place named op holds tokens in s }
StateList placeProp(const Evaluation& e, const std::string& op) {
    std::array<bool, MAX_PLACES> named{};
    for (std::size_t q = 0; q < e.net.places.size(); ++q)
        named[q] = e.net.places[q].name == op;
    StateList R;
    for (int s : e.all)
        for (const Tokens& m : e.graph.states[s].marking)
            if (named[m.place]) {
                R.append(s);
                break;
            }
    return R;
}

// { s : the clock of transition f.op passes f.bound while in s }
StateList clockAtom(const Evaluation& e, const Node& f) {
    StateList R;
    for (int s : e.all) {
        const State& st = e.graph.states[s];
        int k = 0;
        while (k < st.running.size() &&
               e.net.transitions[st.running[k].transition].name != f.op)
            ++k;
        if (k == st.running.size())
            continue;
        // time already run on the clock when s is entered
        const Clock& c = st.running[k];
        int ran = e.net.transitions[c.transition].delay - c.time;
        if (ran > f.bound)
            continue;
        for (const Edge& edge : e.graph.edges[s])
            if (ran + edge.delay >= f.bound) {
                R.append(s);
                break;
            }
    }
    return R;
}

bool someSuccIn(const ShortList<Edge>& edges, const StateList& Z) {
    for (const Edge& edge : edges)
        if (Z.has(edge.to))
            return true;
    return false;
}

// A deadlock is in no A step: it has no successor to vouch for it.
bool allSuccIn(const ShortList<Edge>& edges, const StateList& Z) {
    for (const Edge& edge : edges)
        if (!Z.has(edge.to))
            return false;
    return !edges.empty();
}

// fixpoint(Z0, X, E) = least Z with Z = Z0 union { x in X : some succ in Z }
// fixpoint(Z0, X, A) = least Z with Z = Z0 union { x in X : succs all in Z,
//                                                   and at least one }
StateList fixpoint(StateList Z, const StateList& X, Step step,
                   const Graph& graph) {
    for (;;) {
        StateList New;
        for (int x : X) {
            const ShortList<Edge>& edges = graph.edges[x];
            if (step == E_STEP ? someSuccIn(edges, Z) : allSuccIn(edges, Z))
                New.append(x);                  // one more step back
        }
        StateList next = unite(Z, New);
        if (next == Z)                          // done?
            return Z;
        Z = std::move(next);
    }
}

// For each x of Z: minT[x] and maxT[x], the least and greatest time from x
// to its first state of the targets along edges into Z; targets have 0.
// In an E form a path may circle inside Z: maxT is UNBOUNDED when a cycle of
// positive time is reachable without passing a target. In an A form every
// path from Z reaches the targets, so Z minus the targets has no cycle.
void firstHitTimes(Evaluation& e, const StateList& Z,
                   const StateList& targets) {
    e.minT.fill(-1);
    e.maxT.fill(-1);
    std::array<bool, MAX_STATES> inZ{};
    std::array<bool, MAX_STATES> target{};
    for (int z : Z)
        inZ[z] = true;
    for (int z : targets) {
        target[z] = true;
        e.minT[z] = e.maxT[z] = 0;
    }

    // Longest paths settle within |Z| passes; a state still growing in the
    // pass after that sits on or before a cycle of positive time.
    std::array<bool, MAX_STATES> endless{};
    int passes = Z.size() + 1;
    bool changed = true;
    for (int pass = 1; pass <= passes && changed; ++pass) {
        changed = false;
        for (int x : Z) {
            if (target[x])
                continue;
            for (const Edge& edge : e.graph.edges[x]) {
                int v = edge.to;
                long long d = edge.delay;
                if (!inZ[v] || e.minT[v] == -1)
                    continue;
                if (e.minT[x] == -1 || e.minT[v] + d < e.minT[x]) {
                    e.minT[x] = e.minT[v] + d;
                    changed = true;
                }
                if (e.maxT[x] == -1 || e.maxT[v] + d > e.maxT[x]) {
                    e.maxT[x] = e.maxT[v] + d;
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
        for (int x : Z) {
            if (endless[x] || target[x])
                continue;
            for (const Edge& edge : e.graph.edges[x])
                if (endless[edge.to]) {   // only states of Z - targets
                    endless[x] = changed = true;
                    break;
                }
        }
    }
    for (int z : Z)
        if (endless[z])
            e.maxT[z] = UNBOUNDED;
}

// Some path within the bound (E) looks at the quickest path for "<" and "<="
// and at the slowest for ">" and ">="; every path (A) the other way round.
bool meetsBound(const Evaluation& e, const Node& f, int z, Step step) {
    bool upper = f.cmp[0] == '<';
    long long t = (upper == (step == E_STEP)) ? e.minT[z] : e.maxT[z];
    long long b = f.bound;
    if (f.cmp == "<=")
        return t <= b;
    if (f.cmp == "<")
        return t < b;
    if (f.cmp == ">=")
        return t >= b;
    return t > b;
}

// until(R, X, step) = fixpoint(R, X, step), filtered by the node's time
// bound when it has one
StateList until(Evaluation& e, const Node& f, const StateList& R,
                const StateList& X, Step step) {
    StateList Z = fixpoint(R.copy(), X, step, e.graph);
    if (f.cmp == "0")
        return Z;
    firstHitTimes(e, Z, R);
    StateList within;
    for (int z : Z)
        if (meetsBound(e, f, z, step))
            within.append(z);
    return within;
}

// Atoms go by the first letter of their name, operators by their whole
// text; the reader let no other text through.
StateList evaluate(Evaluation& e, const Node& f) {
    const std::string& op = f.op;
    if (op == "true")
        return e.all.copy();
    if (op[0] == 'p' || op[0] == 'c')
        return placeProp(e, op);
    if (op[0] == 't')
        return clockAtom(e, f);
    if (op == "and") {
        const StateList& L = Sat(e, f.left);
        return intersect(L, Sat(e, f.right));
    }
    if (op == "or") {
        const StateList& L = Sat(e, f.left);
        return unite(L, Sat(e, f.right));
    }
    if (op == "not")
        return subtract(e.all, Sat(e, f.right));
    if (op == "EU" || op == "AU") {
        const StateList& R = Sat(e, f.right);
        const StateList& L = Sat(e, f.left);
        return until(e, f, R, L, op[0] == 'E' ? E_STEP : A_STEP);
    }
    if (op == "Rarrow") {
        StateList notL = subtract(e.all, Sat(e, f.left));
        return unite(notL, Sat(e, f.right));
    }
    if (op == "AG") {
        // AG R = all minus the states that can reach a state outside R
        StateList Z = fixpoint(subtract(e.all, Sat(e, f.right)), e.all,
                               E_STEP, e.graph);
        return subtract(e.all, Z);
    }
    assert(op == "EF" || op == "AF");
    return until(e, f, Sat(e, f.right), e.all, op[0] == 'E' ? E_STEP : A_STEP);
}

} // namespace

const StateList& Sat(Evaluation& e, int k) {
    assert(k >= 1 && k < static_cast<int>(e.results.size()));
    if (!e.results[k])
        e.results[k] = evaluate(e, e.formula.nodes[k]);
    return *e.results[k];
}
