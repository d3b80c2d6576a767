// ctlk.cc: ctlkcheck as the fuzz targets see it: the labelled-net reader,
// its agents and the knowledge operators.

#include "ctlk.h"
#include "symbolic.h"

Checker& fuzzedChecker() {
    static LabelledChecker ctlk;
    return ctlk;
}
