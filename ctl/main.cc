// ctlcheck: CTL formulas on a 1-safe net. The run: read the token-net file,
// order the variables, build the reachable markings, judge each formula
// (the engine's driver).

#include "ctl.h"

namespace {
void nothingToClear() {}
}  // namespace

int main(int argc, char** argv) {
    Checker ctl{"ctlcheck", "CTL", nothingToClear, readTokenNet, nullptr};
    return runChecker(ctl, argc, argv);
}
