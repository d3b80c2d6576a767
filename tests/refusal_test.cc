// One refusal convention for the three readers: the same defect, written in
// each file format, gives the same line number, the same quoting and the
// same words (each format with its own capacities).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "child.h"

namespace {

// A file of each format, from the rows of each section. Rows are written
// in the token-net layout (a place row is number, name, token; a transition
// row name, pre, post) and completed for the other two formats.
struct Sections {
    std::string transitions = "t0 0. 1.\n";
    std::string places = "0 p0 1\n1 p1 0\n";
    std::string formulas = "F latter_formula\n1 p0 0 0\n@\n";
    bool placesEnd = true;              // the '@' after the place rows
};

std::string eachLine(const std::string& rows, const std::string& tail) {
    std::string out;
    std::istringstream in(rows);
    for (std::string line; std::getline(in, line);)
        out += line.empty() ? "\n" : line + tail + "\n";
    return out;
}

std::string tokenNet(const Sections& s) {
    return "T postset\n" + s.transitions + "@\nP tokens\n" + s.places +
           (s.placesEnd ? "@\n" + s.formulas : "");
}

std::string labelledNet(const Sections& s) {
    return "T postset\n" + s.transitions + "@\nP label\n" +
           eachLine(s.places, " .") + (s.placesEnd ? "@\n" + s.formulas : "");
}

// Transitions get a delay, a priority and a flag; formula rows "n op l r"
// become "n 0 0 op l r".
std::string timedNet(const Sections& s) {
    std::string formulas;
    std::istringstream in(s.formulas);
    for (std::string line; std::getline(in, line);) {
        std::istringstream row(line);
        std::string n, op, l, r;
        if (row >> n >> op >> l >> r && n.find_first_not_of("0123456789") ==
                                            std::string::npos)
            formulas += n + " 0 0 " + op + " " + l + " " + r + "\n";
        else
            formulas += line + "\n";
    }
    return "T is_suspend\n" + eachLine(s.transitions, " 2 1 0") +
           "@\nP tokens\n" + s.places +
           (s.placesEnd ? "@\n" + formulas : "");
}

struct Said {
    std::string ctl, ctlk, tctl;
};

// What each program says of its file, named net, in a scratch folder.
Said refusals(const Sections& s) {
    auto said = [](const char* program, const std::string& text,
                   bool prompted) {
        std::ofstream(std::string(SCRATCH_DIR) + "/net") << text;
        Child c(program);
        if (prompted)
            c.input = "net\n";
        else
            c.args = {"net"};
        return runChild(c, SCRATCH_DIR).err;
    };
    return {said(CTLCHECK, tokenNet(s), false),
            said(CTLKCHECK, labelledNet(s), false),
            said(TCTLCHECK, timedNet(s), true)};
}

struct Case {
    const char* name;
    Sections sections;
    // the line after "<program>: net:", with %P, %T, %N, %W in place of
    // each format's capacities of places, transition names, node numbers
    // and words
    const char* said;
};

std::string filled(std::string text, bool timed) {
    const std::pair<const char*, const char*> caps[] = {
        {"%P", timed ? "29" : "39999"}, {"%T", timed ? "5" : "7"},
        {"%N", timed ? "99" : "7999"}, {"%W", timed ? "1024" : "65536"}};
    for (const auto& cap : caps)
        for (std::size_t at; (at = text.find(cap.first)) != std::string::npos;)
            text.replace(at, 2, cap.second);
    return text;
}

Sections with(std::string Sections::*part, std::string rows) {
    Sections s;
    s.*part = std::move(rows);
    return s;
}

const Sections kEndInPlaces = [] {
    Sections s;
    s.places = "0 p0 1\n\n\n\n";
    s.placesEnd = false;
    return s;
}();

const Case kCases[] = {
    {"the end of the file in the place rows, blank lines after",
     kEndInPlaces, "5: place rows have no closing '@'"},
    {"a digit as separator", with(&Sections::transitions, "t0 0 1. 1.\n"),
     "2: pre list of transition t0: expected a separator or '.' after 0, "
     "found '1'"},
    {"a sign as separator", with(&Sections::transitions, "t0 0-1. 1.\n"),
     "2: pre list of transition t0: expected a separator or '.' after 0, "
     "found '-'"},
    {"a list entry that is not a number",
     with(&Sections::transitions, "t0 x. 1.\n"),
     "2: expected a place number, found \"x.\""},
    {"a list entry that is no place",
     with(&Sections::transitions, "t0 0. 1,7.\n"),
     "2: post list of transition t0: place 7 is not a place of the net "
     "(0..1)"},
    {"a transition name too long",
     with(&Sections::transitions, "t0123456 0. 1.\n"),
     "2: transition name \"t0123456\" is longer than %T characters"},
    {"a place number beyond the capacity",
     with(&Sections::places, "0 p0 1\n40000 p1 0\n"),
     "6: place number 40000 is outside 0..%P"},
    {"a gap in the place numbers", with(&Sections::places, "0 p0 1\n2 p2 0\n"),
     "6: place 1 has no row: places must be numbered 0..1 without gaps"},
    {"a number beyond 32 bits",
     with(&Sections::places, "0 p0 1\n99999999999 p1 0\n"),
     "6: a place number is too large: \"9999999999...\""},
    {"a node number beyond the capacity",
     with(&Sections::formulas, "F latter_formula\n8000 p0 0 0\n@\n"),
     "9: node number 8000 is outside 1..%N"},
    {"a child not read before",
     with(&Sections::formulas, "F latter_formula\n1 not 0 2\n2 p0 0 0\n@\n"),
     "9: right child 2 of node 1 names no node read before it"},
    {"a formula without rows",
     with(&Sections::formulas, "F latter_formula\n@\n"),
     "9: formula 1 has no node rows"},
    {"a fourth formula",
     with(&Sections::formulas, "F latter_formula\n1 p0 0 0\n#\n"
                               "G latter_formula\n1 p0 0 0\n#\n"
                               "H latter_formula\n1 p0 0 0\n#\n"
                               "I latter_formula\n1 p0 0 0\n@\n"),
     "16: more than 3 formulas"},
    {"a missing operand",
     with(&Sections::formulas, "F latter_formula\n1 p0 0 0\n2 not 1 0\n@\n"),
     "10: formula 1 node 2: \"not\" has no right operand"},
    {"a NUL byte",
     with(&Sections::places, std::string("0 p0 1\n1 p\0 0\n", 14)),
     "6: the file holds a NUL byte"},
    {"a word beyond the bound",
     with(&Sections::places, "0 p0 1\n1 " + std::string(70000, 'q') + " 0\n"),
     "6: a word is longer than %W characters: "
     "\"qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq...\""},
    {"control bytes in a name",
     with(&Sections::transitions, "t\x1b[2Jxyz 0. 1.\n"),
     "2: transition name \"t\\x1b[2Jxyz\" is longer than %T characters"},
};

TEST(Refusals, OneConventionForThreeReaders) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Said said = refusals(c.sections);
        EXPECT_EQ(said.ctl, "ctlcheck: net:" + filled(c.said, false) + "\n");
        EXPECT_EQ(said.ctlk, "ctlkcheck: net:" + filled(c.said, false) + "\n");
        EXPECT_EQ(said.tctl, "tctlcheck: net:" + filled(c.said, true) + "\n");
    }
}

}  // namespace
