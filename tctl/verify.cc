// verify.cc: verdicts and the search for the parameter x. Takes allStates and
// the number of states (graph.cc), the formula tables (read.cc) and Sat
// (sat.cc); prints one line or two per formula in file order and, after the
// last formula, the verification time. A formula is valid when the initial
// state, state 0, satisfies it.
#include "tctl.h"

#include <chrono>
#include <cstdio>

static const auto programStart = std::chrono::steady_clock::now();

long long clockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - programStart)
        .count();
}

static const char* const ORDINAL[MAX_FORMULAS] = {"first", "second", "third"};
// The third formula's least-x line has always read "TCTLxa"; scripts that
// read these reports match the lines as they stand.
static const char* const LEAST_X_NAME[MAX_FORMULAS] = {"TCTLx", "TCTLx",
                                                       "TCTLxa"};

// Both searches halve x from the horizon while valid(x) is `keep`, then
// bisect between the x where the halving stopped and the value tried before
// it, 2x or 2x + 1, which counts as 2x + 1 without being tried. They assume
// that validity changes once along x. Leave neighbours low and high; false
// when the halving stopped at the horizon itself.
static bool halveThenBisect(const std::function<bool(int)>& valid, bool keep,
                            int& low, int& high)
{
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

// least x with valid(x), valid from there upward; X_NONE: not valid at 500
int leastX(const std::function<bool(int)>& valid)
{
    int low, high;
    return halveThenBisect(valid, true, low, high) ? high : X_NONE;
}

// greatest x with valid(x), valid from there downward; X_ANY: valid at 500;
// X_NONE: valid at none of 500, 250, ..., 1 nor at 0
int greatestX(const std::function<bool(int)>& valid)
{
    int low, high;
    if (!halveThenBisect(valid, false, low, high))
        return X_ANY;
    if (low == 0 && !valid(0))
        return X_NONE;
    return low;
}

static bool isValid(const stateNode* R)
{
    return R != nullptr && R->stateIndex == 0;
}

// first node of 1..root whose bound is -1: the parameter x, or null
static formula* parameterNode(int n)
{
    for (int k = 1; k <= rootIndex[n]; ++k)
        if (formulaNodes[n][k]->bound == -1)
            return formulaNodes[n][k];
    return nullptr;
}

// Every value of x is a fresh evaluation of the root.
static bool validAt(int n, formula* x, int value)
{
    x->bound = value;
    bool valid = isValid(Sat(allStates, formulaRoot[n]));
    forgetResults();
    return valid;
}

// Prints the range of x for which formula n is valid; false, with nothing
// printed, when x sits on a node with no comparison to search by.
static bool searchX(int n, formula* x)
{
    auto valid = [n, x](int value) { return validAt(n, x, value); };
    int found;
    if (x->cmp[0] == '<') {
        found = leastX(valid);
        if (found != X_NONE) {
            std::printf("The %s %s is valid in the KELMO for x>=%d!\n",
                        ORDINAL[n], LEAST_X_NAME[n], found);
            return true;
        }
    } else if (x->cmp[0] == '>') {
        found = greatestX(valid);
        if (found == X_ANY) {
            std::printf("The %s TCTLx is valid in the KELMO for any x!\n",
                        ORDINAL[n]);
            return true;
        }
        if (found != X_NONE) {
            std::printf("The %s TCTLx is valid in the KELMO for x<=%d!\n",
                        ORDINAL[n], found);
            return true;
        }
    } else {
        return false;
    }
    std::printf("The %s TCTLx cannot be valid in the KELMO for any x!\n",
                ORDINAL[n]);
    return true;
}

static void reportStates(int n, const stateNode* R, int stateCount)
{
    int id = n + 1;
    int count = listLength(R);
    std::printf("The number of states satisfying TCTL%d = %d\n", id, count);
    if (isValid(R) && count == stateCount)
        std::printf("All states satisfy TCTL%d so TCTL%d is valid in the "
                    "KELMO!\n", id, id);
    else if (isValid(R))
        std::printf("Some states satify TCTL%d but TCTL%d is valid in the "
                    "KELMO!\n", id, id);
    else if (R != nullptr)
        std::printf("Some states satisfy TCTL%d but TCTL%d is invalid in the "
                    "KELMO!\n", id, id);
    else
        std::printf("No state satisfies TCTL%d so TCTL%d is invalid in the "
                    "KELMO!\n", id, id);
}

void verifyFormulas(int stateCount, long long start)
{
    for (int n = 0; n < formulaCount; ++n) {
        long long end;
        formula* x = parameterNode(n);
        if (x == nullptr) {
            stateNode* R = Sat(allStates, formulaRoot[n]);
            end = clockMs();
            reportStates(n, R, stateCount);
            forgetResults();
        } else if (searchX(n, x)) {
            end = clockMs();
        } else {
            continue;
        }
        if (n == formulaCount - 1)
            std::printf("Execution time of verifying these formulas = %g "
                        "second\n", (end - start) / 1000.0);
    }
}
