// ctlkcheck: CTLK formulas on a 1-safe net whose places are observed by
// agents. The run: read the labelled-net file, order the variables, build
// the reachable markings, judge each formula (the engine's driver).

#include "ctlk.h"

int main(int argc, char** argv) {
    LabelledChecker ctlk;
    return runChecker(ctlk, argc, argv);
}
