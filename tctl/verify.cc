// verify.cc: verdicts and the search for the parameter x. Takes the formulas
// (read.cc), the Graph (graph.cc) and Sat (sat.cc); prints one line or two
// per formula. A formula is valid when the initial state, state 0,
// satisfies it. Each value of x is tried on a copy of the formula: the
// formula read stays as it was.
#include "verify.h"

#include <chrono>
#include <cstdio>

long long clockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(
               steady_clock::now().time_since_epoch())
        .count();
}

namespace {

const char* const ORDINAL[MAX_FORMULAS] = {"first", "second", "third"};
// The third formula's least-x line has always read "TCTLxa"; scripts that
// read these reports match the lines as they stand.
const char* const LEAST_X_NAME[MAX_FORMULAS] = {"TCTLx", "TCTLx", "TCTLxa"};

// Both searches halve x from the horizon while valid(x) is `keep`, then
// bisect between the x where the halving stopped and the value tried before
// it, 2x or 2x + 1, which counts as 2x + 1 without being tried. They assume
// that validity changes once along x. Leave neighbours low and high; false
// when the halving stopped at the horizon itself.
bool halveThenBisect(const std::function<bool(int)>& valid, bool keep,
                     int& low, int& high) {
    int x = HORIZON;
    while (x != 0 && valid(x) == keep)
        x /= 2;
    low = x;
    high = 2 * x + 1;
    while (x != HORIZON && high != low + 1) {
        int middle = (low + high) / 2;
        if (valid(middle) == keep)
            high = middle;
        else
            low = middle;
    }
    return x != HORIZON;
}

bool isValid(const StateList& R) {
    return !R.empty() && R.front() == 0;
}

// first node of 1..root whose bound is -1: the parameter x, or 0
int parameterNode(const Formula& formula) {
    for (int k = 1; k <= formula.root(); ++k)
        if (formula.nodes[k].bound == -1)
            return k;
    return 0;
}

// Every value of x is a fresh evaluation of the root.
bool validAt(const Net& net, const Graph& graph, const Formula& formula,
             int x, int value) {
    Formula trial = formula;
    trial.nodes[x].bound = value;
    Evaluation e(net, graph, trial);
    return isValid(Sat(e, trial.root()));
}

// Writes the range of x for which formula n is valid; false, with nothing
// written, when x sits on a node with no comparison to search by.
bool searchX(const Net& net, const Graph& graph, int n, int x,
             std::FILE* report) {
    const Formula& formula = net.formulas[n];
    auto valid = [&](int value) {
        return validAt(net, graph, formula, x, value);
    };
    const char* nth = ORDINAL[n];
    char cmp = formula.nodes[x].cmp[0];
    if (cmp == '<') {
        int found = leastX(valid);
        if (found != X_NONE) {
            std::fprintf(report, "The %s %s is valid in the KELMO for "
                                 "x>=%d!\n", nth, LEAST_X_NAME[n], found);
            return true;
        }
    } else if (cmp == '>') {
        int found = greatestX(valid);
        if (found == X_ANY) {
            std::fprintf(report, "The %s TCTLx is valid in the KELMO for any "
                                 "x!\n", nth);
            return true;
        }
        if (found != X_NONE) {
            std::fprintf(report, "The %s TCTLx is valid in the KELMO for "
                                 "x<=%d!\n", nth, found);
            return true;
        }
    } else {
        return false;
    }
    std::fprintf(report, "The %s TCTLx cannot be valid in the KELMO for any "
                         "x!\n", nth);
    return true;
}

void reportStates(int n, const StateList& R, int stateCount,
                  std::FILE* report) {
    int id = n + 1;
    std::fprintf(report, "The number of states satisfying TCTL%d = %d\n", id,
                 R.size());
    if (isValid(R) && R.size() == stateCount)
        std::fprintf(report, "All states satisfy TCTL%d so TCTL%d is valid "
                             "in the KELMO!\n", id, id);
    else if (isValid(R))
        std::fprintf(report, "Some states satify TCTL%d but TCTL%d is valid "
                             "in the KELMO!\n", id, id);
    else if (!R.empty())
        std::fprintf(report, "Some states satisfy TCTL%d but TCTL%d is "
                             "invalid in the KELMO!\n", id, id);
    else
        std::fprintf(report, "No state satisfies TCTL%d so TCTL%d is invalid "
                             "in the KELMO!\n", id, id);
}

} // namespace

int leastX(const std::function<bool(int)>& valid) {
    int low, high;
    return halveThenBisect(valid, true, low, high) ? high : X_NONE;
}

int greatestX(const std::function<bool(int)>& valid) {
    int low, high;
    if (!halveThenBisect(valid, false, low, high))
        return X_ANY;
    if (low == 0 && !valid(0))
        return X_NONE;
    return low;
}

long long verifyFormulas(const Net& net, const Graph& graph,
                         std::FILE* report) {
    long long end = -1;
    int stateCount = static_cast<int>(graph.states.size());
    int count = static_cast<int>(net.formulas.size());
    for (int n = 0; n < count; ++n) {
        end = -1;
        const Formula& formula = net.formulas[n];
        int x = parameterNode(formula);
        if (x == 0) {
            Evaluation e(net, graph, formula);
            const StateList& R = Sat(e, formula.root());
            end = clockMs();
            reportStates(n, R, stateCount, report);
        } else if (searchX(net, graph, n, x, report)) {
            end = clockMs();
        }
    }
    return end;
}
