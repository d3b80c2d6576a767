// read.cc: the labelled-net file of ctlkcheck. Takes the file through a
// Scanner; leaves the model and the agents. Everything it accepts is
// checked against the capacities and every operand that the evaluator
// reads is present.
//
// Layout: transitions up to "postset", rows until '@'; an optional list of
// all agents ("A a1,a2."); places up to "label", rows of number, name,
// marked flag and label column until '@'; formulas; an optional agent group.

#include "ctlk.h"

namespace {

// 'A': every agent of the list of all agents; '.': none; otherwise an
// agent list.
bool labelColumn(Scanner& in, const place& pl, Agents& agents, int q) {
    int c = in.getNonBlank();
    if (c == 'A') {
        agents.labels[q] = agents.all;
        return true;
    }
    if (c == '.')
        return true;
    if (c == EOF)
        return in.fail("place " + shown(pl.name) + " has no label column");
    in.unget();
    std::string what = "label list of place " + shown(pl.name);
    return in.agentList(agents.labels[q], what.c_str());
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

bool readLabelledNet(Scanner& in, Model& model, Agents& agents) {
    // the marked flag and the label column
    auto placeRest = [&](Scanner& row, int q) {
        if (q >= int(agents.labels.size()))
            agents.labels.resize(q + 1);
        place& pl = model.places[q];
        return row.flag(pl.marked, "a marked flag") &&
               labelColumn(row, pl, agents, q);
    };
    ListedPlaces listed;
    return readTransitions(in, model, listed) &&
           optionalAgents(in, agents.all, "list of all agents") &&
           readPlaces(in, model, "label", placeRest, listed) &&
           readFormulas(in, model) &&
           optionalAgents(in, agents.group, "agent group") &&
           checkFormulas(in, model, true);
}
