// scan.h: the reading conventions of the two net formats and the sections
// they share. A reader takes the file through a Scanner; each refusal is
// one line on the Scanner's error stream, "<program>: <file>:<line>:
// <what>", and the reader returns false.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model.h"

class Scanner {
public:
    Scanner(std::string text, std::string program, std::string file,
            std::ostream& err);

    int get();                  // next character, or EOF
    void unget();               // take the last character back
    int getNonBlank();          // skip white space, then get()
    // The next word is exactly s (then white space or the end): take it.
    bool takeWord(const char* s);

    bool number(int& value, const char* what);
    bool flag(bool& value, const char* what);
    bool word(std::string& w, int maxLength, const char* what);
    bool skipTo(const char* keyword);
    bool placeList(std::vector<int>& list, const char* what);
    bool agentList(std::vector<int>& list, const char* what);

    bool fail(const std::string& what);             // at the current token
    bool failAt(int line, const std::string& what);

    int line() const { return tokenLine; }

private:
    bool separator(int& c, const char* what, int item);
    int endLine();
    std::string text, prog, file;
    std::ostream& err;
    std::size_t pos = 0;
    int lineNo = 1;
    int lastLine = 0;           // of the last non-blank character, once known
    int tokenLine = 1;
};

std::string quoted(const std::string& s);
std::string charText(int c);

// Where each entry of a pre or post list stands, so that entries can be
// checked against the places, which the file gives later.
struct ListedPlace {
    int place;
    int line;
    int transition;
    bool input;                 // of the pre list, else the post list
};
using ListedPlaces = std::vector<ListedPlace>;

// The transition header up to "postset" and the rows until '@'.
bool readTransitions(Scanner& in, Model& model, ListedPlaces& listed);
// Place rows after the header up to keyword, until '@': each a new place
// number and a name, then what rest reads; the rows must number the places
// 0..n-1. Then every listed entry must be one of them.
using PlaceRest = std::function<bool(Scanner& in, int q)>;
bool readPlaces(Scanner& in, Model& model, const char* keyword,
                const PlaceRest& rest, const ListedPlaces& listed);
bool readFormulas(Scanner& in, Model& model);
// Every operand that the evaluator will read is present (knowledge: the
// dispatch of ctlkcheck, with its four knowledge operators).
bool checkFormulas(Scanner& in, const Model& model, bool knowledge);
