// fixture.h: runs over small nets written inline, read as the programs read
// files, and markings written as the names of their marked places. One run
// at a time: a new one ends the package session of the one before.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "firing.h"
#include "run.h"

// The shared sections alone, with the places of the token-net layout
// (number, name, token): the nets of the engine's own tests.
class SectionsChecker : public Checker {
public:
    const char* program() const override { return "engine"; }
    const char* label() const override { return "F"; }
    bool read(Scanner& in, Model& model) override;
};

// The refusal line that reading text with checker gives, "" when the text
// is accepted (an accepted text with a message, or a refused one without,
// fails the calling test).
std::string refusalOf(Checker& checker, const std::string& text);

class Net {
public:
    // Reads text and builds the order, the encoding and reach; a refused
    // text fails the calling test.
    explicit Net(const std::string& text, SetsAs way = SetsAs::Chosen);
    Net(const std::string& text, Checker& checker,
        SetsAs way = SetsAs::Chosen);

    Run& run() { return *built; }
    const Model& model() const { return built->model(); }
    const Encoding& enc() const { return built->encoding(); }
    const BDD& reach() const { return built->reachable().reach; }
    BDD sat(int j) { return built->evaluate(j).diagram(); }

    // The marking in which exactly the named places are marked.
    BDD marking(const std::set<std::string>& marked) const;
    // Every marking of a set over the places, as "p0 p3" ("" for none).
    std::set<std::string> markingsOf(const BDD& set) const;
    // The set of explicit markings.
    BDD setOf(const Markings& M) const;

private:
    std::unique_ptr<Run> built;
};
