// ctl.cc: ctlcheck as the fuzz targets see it: the token-net reader and
// plain CTL.

#include "ctl.h"
#include "symbolic.h"

namespace {
void nothingToClear() {}
}  // namespace

const Checker& fuzzedChecker() {
    static const Checker ctl{"ctlcheck", "CTL", nothingToClear, readTokenNet,
                             nullptr};
    return ctl;
}
