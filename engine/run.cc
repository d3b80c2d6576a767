// run.cc: the phases of one run in their order, each leaving what the next
// takes.

#include "run.h"

#include "image.h"

Run::Run(Checker& checker) : program(checker) {}

bool Run::read(Scanner& in) { return program.read(in, net) && in.finish(); }

void Run::order() { ordered = staticOrder(net); }

void Run::encode() {
    evaluator.reset();
    enc.reset();
    session.emplace(net.placeCount());
    enc.emplace(::encode(net, ordered));
}

void Run::reach() {
    reached = reachability(*enc);
    evaluator.emplace(net, *enc, reached.reach, program.knowledge());
}

BDD Run::evaluate(int j) { return evaluator->satFormula(net.roots[j]); }
