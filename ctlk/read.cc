// read.cc: the labelled-net file of ctlkcheck. Takes the file's text; leaves
// the shared tables (t, p, phi, CTLK, formulaCount) and the agents: labels,
// AA and A. Everything it accepts is checked against the capacities and
// every operand that the evaluator reads is present.
//
// Layout: transitions up to "postset", rows until '@'; an optional list of
// all agents ("A a1,a2."); places up to "label", rows of number, name,
// marked flag and label column until '@'; formulas; an optional agent group.

#include "know.h"

std::vector<std::vector<int>> labels;
std::vector<int> AA;
std::vector<int> A;

namespace {

// 'A': every agent of AA; '.': none; otherwise an agent list.
bool labelColumn(Scanner& in, int q) {
    int c = in.getNonBlank();
    if (c == 'A') {
        labels[q] = AA;
        return true;
    }
    if (c == '.')
        return true;
    if (c == EOF)
        return in.fail("place " + p[q].name + " has no label column");
    in.unget();
    std::string what = "label list of place " + p[q].name;
    return in.agentList(labels[q], what.c_str());
}

// The marked flag and the label column.
bool placeRest(Scanner& in, int q) {
    if (q >= int(labels.size()))
        labels.resize(q + 1);
    return in.flag(p[q].marked, "a marked flag") && labelColumn(in, q);
}

// An optional agent list: its 'A', then the list.
bool optionalAgents(Scanner& in, std::vector<int>& list, const char* what) {
    int c = in.getNonBlank();
    if (c != 'A') {
        in.unget();
        return true;
    }
    return in.agentList(list, what);
}

}  // namespace

bool readLabelledNet(Scanner& in) {
    return readTransitions(in) &&
           optionalAgents(in, AA, "list of all agents") &&
           readPlaces(in, "label", placeRest) && checkArcs(in) &&
           readFormulas(in) && optionalAgents(in, A, "agent group") &&
           checkFormulas(in, true);
}
