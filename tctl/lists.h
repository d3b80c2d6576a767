// lists.h: sets of states as ascending lists of state numbers. A StateList
// owns its states and is moved, never copied by accident: copy() says so.
#pragma once

#include <vector>

class StateList {
public:
    StateList() = default;
    StateList(StateList&&) = default;
    StateList& operator=(StateList&&) = default;
    StateList(const StateList&) = delete;
    StateList& operator=(const StateList&) = delete;

    StateList copy() const;
    // s must lie above every state of the list
    void append(int s);
    bool has(int s) const;
    bool empty() const { return states.empty(); }
    int size() const { return static_cast<int>(states.size()); }
    int front() const { return states.front(); }
    std::vector<int>::const_iterator begin() const { return states.begin(); }
    std::vector<int>::const_iterator end() const { return states.end(); }
    bool operator==(const StateList& other) const {
        return states == other.states;
    }
    bool operator!=(const StateList& other) const { return !(*this == other); }

private:
    std::vector<int> states;   // strictly ascending
};

// intersect(A, B) = { a in A : a in B }
StateList intersect(const StateList& A, const StateList& B);
// unite(A, B) = A union B
StateList unite(const StateList& A, const StateList& B);
// subtract(A, B) = { a in A : a not in B }
StateList subtract(const StateList& A, const StateList& B);
