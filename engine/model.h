// model.h: the net and its formulas as a reader leaves them, and the
// capacities that every file must respect. The tables grow with the input;
// what lies beyond a capacity is refused by the reader, so every later
// phase may rely on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

const int MAX_PLACES = 40000;
const int MAX_TRANSITIONS = 40000;
const int MAX_NODE_INDEX = 7999;        // node indices 1..7999; 0 is no child
const int MAX_FORMULAS = 3;
const int MAX_LIST = 39;                // entries of a pre or post list
const int MAX_AGENTS = 1999;            // entries of an agent list
const int PLACE_NAME = 5;               // characters of a place name
const int TRANSITION_NAME = 7;
const int OP_TEXT = 7;                  // characters of a formula node text

struct place {
    std::string name;
    bool marked = false;                // one token initially, or none
};

struct transition {
    std::string name;
    std::vector<int> pre;               // input places, in file order
    std::vector<int> post;              // output places, in file order
};

struct formula {
    std::string op;                     // operator or place name
    formula* left = nullptr;            // first operand of a binary operator
    formula* right = nullptr;           // operand of a unary one, or second
    int index = 0;                      // its number in the file
    int line = 0;                       // of its row
};

// A net of places numbered 0..placeCount()-1 and the roots of its formulas.
// Every pre and post entry is a place of the net.
struct Model {
    std::vector<place> places;             // by number
    std::vector<transition> transitions;   // in file order
    std::vector<std::unique_ptr<formula>> nodes;   // every node read
    std::vector<const formula*> roots;     // the formulas, in file order

    int placeCount() const { return int(places.size()); }
    int transitionCount() const { return int(transitions.size()); }
};
