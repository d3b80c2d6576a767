// ctlk.h: what ctlkcheck adds to the engine: agents that observe places,
// the labelled-net file that names them, and the knowledge operators.
#pragma once

#include <string>
#include <vector>

#include "run.h"

struct Agents {
    std::vector<std::vector<int>> labels;   // agents observing each place
    std::vector<int> all;                   // the list of all agents
    std::vector<int> group;                 // the group of EA, DA and CA
};

// The labelled-net file: the model and its agents.
bool readLabelledNet(Scanner& in, Model& model, Agents& agents);

// The agent a K text names: the characters after the second, at most four.
int agentOf(const std::string& text);

// ctlkcheck: CTLK on the labelled-net file.
class LabelledChecker : public Checker, private Knowledge {
public:
    const char* program() const override { return "ctlkcheck"; }
    const char* label() const override { return "CTLK"; }
    bool read(Scanner& in, Model& model) override;
    Knowledge* knowledge() override { return this; }

    const Agents& agents() const { return observers; }
    // similar(M, a) = { m in reach : m agrees with some marking of M on
    //                   every place that a observes }
    BDD similar(const Evaluator& ev, const BDD& M, int a) const;
    Rows similar(MarkingEvaluator& ev, const Rows& M, int a) const;

private:
    BDD evaluate(Evaluator& ev, Op op, const formula* f) override;
    Rows evaluate(MarkingEvaluator& ev, Op op, const formula* f) override;
    BDD unobservedCube(const Evaluator& ev, int a) const;
    std::vector<int> observed(int a, int count) const;

    Agents observers;
};
