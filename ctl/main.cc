// ctlcheck: CTL formulas on a 1-safe net. The run: read the token-net file,
// order the variables, build the reachable markings, judge each formula
// (the engine's driver).

#include "ctl.h"

int main(int argc, char** argv) {
    TokenChecker ctl;
    return runChecker(ctl, argc, argv);
}
