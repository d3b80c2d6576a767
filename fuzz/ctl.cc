// ctl.cc: ctlcheck as the fuzz targets see it: the token-net reader and
// plain CTL.

#include "ctl.h"
#include "symbolic.h"

Checker& fuzzedChecker() {
    static TokenChecker ctl;
    return ctl;
}
