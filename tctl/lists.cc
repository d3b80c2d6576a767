// lists.cc: the set operations on ascending state lists. Each builds a new
// list by one merge pass over its inputs and leaves them as they are.
#include "lists.h"

#include <algorithm>
#include <cassert>

StateList StateList::copy() const {
    StateList c;
    c.states = states;
    return c;
}

void StateList::append(int s) {
    // Strict order is what the binary search in has() and the merges below rely on; a repeated
    // state fails here too.
    assert(states.empty() || states.back() < s);
    states.push_back(s);
}

bool StateList::has(int s) const {
    return std::binary_search(states.begin(), states.end(), s);
}

StateList intersect(const StateList& A, const StateList& B) {
    StateList R;
    auto a = A.begin(), b = B.begin();
    while (a != A.end() && b != B.end()) {
        // The smaller head cannot occur in the rest of the other list, so it is dropped.
        if (*a < *b) {
            ++a;
        } else if (*b < *a) {
            ++b;
        } else {
            R.append(*a);
            ++a;
            ++b;
        }
    }
    return R;
}

StateList unite(const StateList& A, const StateList& B) {
    StateList R;
    auto a = A.begin(), b = B.begin();
    while (a != A.end() || b != B.end()) {
        // End tests come before each dereference. {1,4} and {4,6} give 1, then 4 once, then 6 from
        // B alone.
        if (b == B.end() || (a != A.end() && *a < *b)) {
            R.append(*a++);
        } else if (a == A.end() || *b < *a) {
            R.append(*b++);
        } else {
            R.append(*a);
            ++a;
            ++b;
        }
    }
    return R;
}

StateList subtract(const StateList& A, const StateList& B) {
    StateList R;
    auto b = B.begin();
    for (int a : A) {
        // b never moves back, since A ascends too: for {2,5} minus {1,5}, 2 skips 1 and is kept,
        // then 5 meets 5 and is left out.
        while (b != B.end() && *b < a)
            ++b;
        if (b == B.end() || *b != a)
            R.append(a);
    }
    return R;
}
