// read.h: the model of a timed net (KELMO) and its formulas, as the reader
// fills it, and the reader's entry point. Every later phase reads the model
// and never changes it.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

const int MAX_PLACES = 30;        // places of a net
const int MAX_TRANSITIONS = 30;   // transitions of a net
const int LIST_LEN = 30;          // entries of every short list
const int MAX_NODES = 100;        // node numbers per formula are 1..99
const int MAX_FORMULAS = 3;
const int NAME_LEN = 5;           // characters of a place or transition name
const int OP_LEN = 7;             // characters of a node's operator
const long MAX_FILE_BYTES = 1048576;  // the largest file the tables use is
                                      // about 30 KB
const int MAX_WORD = 1024;        // bytes of a word, header words included
const int SHOWN = 32;             // bytes of input text a message shows

// At most LIST_LEN entries, kept in place: states are copied whole and often.
template <class T>
class ShortList {
public:
    void push(const T& item) {
        assert(count < LIST_LEN);
        items[count++] = item;
    }
    int size() const { return count; }
    bool empty() const { return count == 0; }
    const T& operator[](int k) const { return items[k]; }
    const T* begin() const { return items.data(); }
    const T* end() const { return items.data() + count; }

private:
    std::array<T, LIST_LEN> items{};
    int count = 0;
};

// position of v in the list, or -1
inline int indexOf(const ShortList<int>& list, int v) {
    for (int k = 0; k < list.size(); ++k)
        if (list[k] == v)
            return k;
    return -1;
}

struct Place {
    std::string name;   // empty in a slot that holds no place
    int tokens = 0;     // initial token count, 0..32767
};

struct Transition {
    std::string name;
    ShortList<int> pre;   // input places, in file order, each once
    ShortList<int> post;  // output places, in file order, each once
    int delay = 0;        // time it must stay enabled before it fires, >= 0
    float priority = 0;   // of those due together, only the highest fire
    bool suspendable = false;  // a disabled clock freezes instead of
                               // resetting
};

struct Node {
    std::string cmp;  // "0" untimed, else "<", "<=", ">" or ">="
    int bound = 0;    // time bound, or the clock value of a transition atom;
                      // -1 is the parameter x
    std::string op;   // operator, place name or transition name
    int left = 0;     // node number of the first operand; 0 for none
    int right = 0;    // node number of the second or only operand; 0: none
};

// Nodes 1..root, each row's children read before it; the root is the last
// row and has the highest number.
struct Formula {
    std::vector<Node> nodes;   // node k in slot k; slot 0 holds no node
    int root() const { return static_cast<int>(nodes.size()) - 1; }
};

struct Net {
    std::vector<Place> places;            // place i in slot i, no gaps
    std::vector<Transition> transitions;  // in file order
    std::vector<Formula> formulas;        // one to three, in file order
};

// Reads a whole timed-net file into `net`, and the rest of the file up to
// its end to see that it holds no NUL byte. On bad input writes one line on
// `err` and returns false; `fileName` only names the file in that line.
bool readNet(std::istream& in, const std::string& fileName, std::ostream& err,
             Net& net);

// Input text made safe for a message: each byte outside printable ASCII as
// \xHH, a backslash as \\, at most `limit` bytes of the text with "..."
// after a cut (and after the text when `more`: it goes on beyond what was
// read). The one way any text of a file, or a name typed, reaches a message.
std::string shown(const std::string& text, bool more = false,
                  std::size_t limit = SHOWN);
// shown, between double quotes (std::quoted would escape nothing)
std::string quote(const std::string& text, bool more = false);
