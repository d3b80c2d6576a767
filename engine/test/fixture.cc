/*
 * Reads small nets from text, takes them through ordering, encoding and reachability, and converts
 * marking sets between diagrams, place names and bit masks so that tests can compare them. A Net
 * passes its text through a Scanner into its Run, and later queries use the model and encoding
 * held there. In every mask, bit q stands for place q.
 */
#include "fixture.h"

#include <gtest/gtest.h>

#include <sstream>

bool SectionsChecker::read(Scanner& in, Model& model) {
    auto placeRest = [&](Scanner& row, int q) {
        return row.flag(model.places[q].marked, "a token");
    };
    ListedPlaces listed;
    return readTransitions(in, model, listed) &&
           readPlaces(in, model, "tokens", placeRest, listed) &&
           readFormulas(in, model) && checkFormulas(in, model, false);
}

namespace {

SectionsChecker sections;

// Reads text into run; the refusal line, "" when accepted.
std::string readInto(Run& run, const std::string& text) {
    std::ostringstream err;
    Scanner in(text, run.checker().program(), "net", err);
    bool ok = run.read(in);
    std::string said = err.str();
    if (ok && !said.empty())
        ADD_FAILURE() << "accepted with a message: " << said;
    // ADD_FAILURE does not end the function, so a silent refusal still returns "" and only the
    // recorded failure tells it from acceptance.
    if (!ok && said.empty())
        ADD_FAILURE() << "refused without a message";
    return said;
}

}  // namespace

std::string refusalOf(Checker& checker, const std::string& text) {
    Run run(checker);
    return readInto(run, text);
}

Net::Net(const std::string& text, SetsAs way) : Net(text, sections, way) {}

Net::Net(const std::string& text, Checker& checker, SetsAs way)
    : built(new Run(checker, way)) {
    EXPECT_EQ(readInto(*built, text), "");
    built->order();
    built->encode();
    built->reach();
}

BDD Net::marking(const std::set<std::string>& marked) const {
    // One literal per place: over p0 p1 p2, {p1} gives !p0 * p1 * !p2. A name that no place has is
    // ignored.
    BDD m = dd::bddOne();
    for (int q = 0; q < model().placeCount(); ++q)
        m *= marked.count(model().places[q].name) ? enc().placeVar(q)
                                                  : !enc().placeVar(q);
    return m;
}

std::set<std::string> Net::markingsOf(const BDD& set) const {
    std::set<std::string> all;
    int n = model().placeCount();
    // Tries all 2^n markings, so n must stay small; bits = 9 stands for "p0 p3".
    for (long bits = 0; bits < (1L << n); ++bits) {
        std::set<std::string> marked;
        std::string text;
        for (int q = 0; q < n; ++q)
            if (bits >> q & 1) {
                const std::string& name = model().places[q].name;
                marked.insert(name);
                text += (text.empty() ? "" : " ") + name;
            }
        if (set >= marking(marked))
            all.insert(text);
    }
    return all;
}

BDD Net::setOf(const Markings& M) const {
    // An empty M stays zero, the empty set; m = 5 over three places adds p0 * !p1 * p2.
    BDD s = dd::bddZero();
    for (Marking m : M) {
        BDD one = dd::bddOne();
        for (int q = 0; q < model().placeCount(); ++q)
            one *= (m >> q & 1) ? enc().placeVar(q) : !enc().placeVar(q);
        s += one;
    }
    return s;
}
