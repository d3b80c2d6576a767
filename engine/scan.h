// scan.h: the reading conventions of the two net formats and the sections
// they share. A reader takes the file through a Scanner; each refusal is
// one line on the Scanner's error stream, "<program>: <file>:<line>:
// <what>", and the reader returns false.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "model.h"

// Bounds on what a file may hold, beyond every capacity: the largest file
// the capacities allow is about 1 GB (40000 place rows of 1999 agents
// each), and the longest word a format can use is an agent list of 1999
// agents written without blanks, about 24 KB.
const long long MAX_FILE_BYTES = 2147483647;
const int MAX_WORD = 65536;

// The file, one character at a time, with one character of put-back. Also
// refuses, as soon as it meets them, a NUL byte, a word longer than
// MAX_WORD and a file longer than its bound; the reader then sees the end
// of the file, and no further refusal line is written.
class Scanner {
public:
    Scanner(std::istream& in, std::string program, std::string file,
            std::ostream& err, long long maxBytes = MAX_FILE_BYTES);
    // The same over a text held in memory.
    Scanner(const std::string& text, std::string program, std::string file,
            std::ostream& err, long long maxBytes = MAX_FILE_BYTES);

    // Next character, or EOF. Most characters take the quick path; a new
    // chunk, the end and the bounds take the slow one.
    int get() {
        if (pos < end) {
            unsigned char c = buf[pos];
            if (c > ' ' && wordLength < MAX_WORD && bytes < maxBytes) {
                if (wordLength++ == 0)
                    startWord();
                ++pos;
                ++bytes;
                lastContentLine = lineNo;
                return c;
            }
        }
        return getSlowly();
    }
    void unget();               // take the last character back
    int getNonBlank();          // skip white space, then get()
    // The next word is exactly s (then white space or the end): take it.
    bool takeWord(const char* s);

    bool number(int& value, const char* what);
    bool flag(bool& value, const char* what);
    bool word(std::string& w, int maxLength, const char* what);
    bool skipTo(const char* keyword);
    // A list of place numbers, with the line of each entry.
    bool placeList(std::vector<int>& list, const std::string& what,
                   std::vector<int>& lines);
    bool agentList(std::vector<int>& list, const std::string& what);

    bool fail(const std::string& what);             // at the current token
    bool failAt(int line, const std::string& what);

    // Reads what the format leaves unread, which holds no word of the file,
    // only for NUL bytes and the size: true when the whole file is sound.
    bool finish();

    int line() const { return tokenLine; }
    int currentLine() const { return lineNo; }

private:
    int getSlowly();
    bool fill(std::size_t need);
    void startWord();
    std::string currentWord() const;    // its first characters
    bool separator(int& c, const std::string& what, int item);

    std::unique_ptr<std::istringstream> owned;  // the text, when given one
    std::istream& src;
    std::string prog, file;
    std::ostream& err;
    long long maxBytes;
    std::vector<char> buf;      // buf[pos..end) not yet taken
    std::size_t pos = 0, end = 0;
    bool drained = false;       // src has nothing more
    bool pastEnd = false;       // the last get() gave EOF
    bool refused = false;       // a refusal line is written
    bool boundWords = true;     // words are bounded (all but after the end)
    long long bytes = 0;        // taken so far
    int lineNo = 1;
    int tokenLine = 1;
    int lastContentLine = 1;    // of the last non-blank character taken
    // The word being taken: its length, where it starts in buf, or its
    // first characters once its start has left buf; its length before the
    // last white space, for unget().
    int wordLength = 0, wordBefore = 0;
    std::size_t wordStart = 0;
    bool headKept = false;
    std::string wordHead;
};

// Input text as a message shows it: each byte outside printable ASCII as
// \xHH, a backslash doubled, at most 32 bytes and then "...".
std::string shown(const std::string& s);
std::string escaped(const std::string& s);  // shown, but never cut
std::string quoted(const std::string& s);   // shown, in double quotes
std::string charText(int c);                // 'c', or the end of the file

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
