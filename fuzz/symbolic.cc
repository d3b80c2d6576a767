// symbolic.cc: the harness bodies of ctlkcheck and ctlcheck. Takes the bytes
// of one input into a fresh Run; a broken promise of a phase is a finding.

#include "symbolic.h"

#include <sstream>
#include <string>
#include <vector>

#include "firing.h"
#include "harness.h"
#include "oracle.h"

namespace {

// The size of a whole run: a few rows of each section, and few enough places
// that any reachable set is small.
const std::size_t RUN_BYTES = 4096;
const int RUN_PLACES = 10;
const int RUN_TRANSITIONS = 20;

// The checker's reader over the bytes, its verdict checked against what it
// said.
bool readBytes(Run& run, const std::uint8_t* data, std::size_t size) {
    std::ostringstream err;
    Scanner in(std::string(reinterpret_cast<const char*>(data), size),
               run.checker().program(), FUZZ_FILE, err);
    bool accepted = run.read(in);
    checkVerdict(accepted, err.str(), run.checker().program(), data, size);
    return accepted;
}

// The order maps the places one to one onto the levels 0..n-1.
void checkOrder(const Run& run) {
    int n = run.model().placeCount();
    std::vector<char> used(n, 0);
    for (int q = 0; q < n; ++q) {
        int level = run.variableOrder().level[q];
        if (level < 0 || level >= n || used[level])
            finding("the order gives place " + std::to_string(q) + " level " +
                    std::to_string(level));
        used[level] = 1;
    }
}

// Keeps the report's figures from being optimised away.
volatile std::size_t sink;

}  // namespace

int fuzzRead(const std::uint8_t* data, std::size_t size) {
    Run run(fuzzedChecker());
    readBytes(run, data, size);
    return 0;
}

// Larger nets are read only.
int fuzzRun(const std::uint8_t* data, std::size_t size) {
    if (size > RUN_BYTES)
        return -1;
    Run run(fuzzedChecker());
    if (!readBytes(run, data, size) ||
        run.model().placeCount() > RUN_PLACES ||
        run.model().transitionCount() > RUN_TRANSITIONS)
        return 0;

    // the driver's phases, as in its report
    run.order();
    checkOrder(run);
    run.encode();
    run.reach();
    const BDD& reach = run.reachable().reach;
    const BDD& initial = run.encoding().initialMarking;
    const int places = run.model().placeCount();
    if (!(reach >= initial))
        finding("the initial marking is not reachable");
    std::string markings = dd::countText(reach, places);
    std::size_t explicitCount =
        ExplicitNet::of(run.model()).reachable().size();
    if (markings != std::to_string(explicitCount))
        finding(markings + " reachable markings, counted one by one " +
                std::to_string(explicitCount));
    std::size_t figures = markings.size() + run.reachable().maxNodes;
    for (int j = 0; j < run.formulaCount(); ++j) {
        Satisfying R = run.evaluate(j);
        if (!(reach >= R.diagram()))
            finding("formula " + std::to_string(j + 1) +
                    " holds in a marking outside reach");
        if (!R.none())
            figures += R.countText().size();
        figures += R.all() + R.initially();
    }
    figures += std::size_t(dd::memoryInUse());
    sink = figures;
    return 0;
}
