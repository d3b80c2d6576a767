// ctlk.cc: ctlkcheck as the fuzz targets see it: the labelled-net reader,
// its agents and the knowledge operators.

#include "know.h"
#include "symbolic.h"

const Checker& fuzzedChecker() {
    static const Checker ctlk{"ctlkcheck", "CTLK", clearAgents,
                              readLabelledNet, knowledge};
    return ctlk;
}
