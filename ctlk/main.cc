// ctlkcheck: CTLK formulas on a 1-safe net whose places are observed by
// agents. The run: read the labelled-net file, order the variables, build
// the reachable markings, judge each formula (driver.cc).

#include "know.h"

int main(int argc, char** argv) {
    Checker ctlk{"ctlkcheck", "CTLK", clearAgents, readLabelledNet,
                 knowledge};
    return runChecker(ctlk, argc, argv);
}
