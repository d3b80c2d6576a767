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

// The report's lines of one run kept as the given way has it, after the
// checks of each phase.
std::string report(const std::uint8_t* data, std::size_t size, SetsAs way) {
    Run run(fuzzedChecker(), way);
    if (!readBytes(run, data, size) ||
        run.model().placeCount() > RUN_PLACES ||
        run.model().transitionCount() > RUN_TRANSITIONS)
        return "";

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
    std::string markings = run.markingsText();
    if (markings != dd::countText(reach, places))
        finding(markings + " reachable markings, their diagram counts " +
                dd::countText(reach, places));
    std::size_t explicitCount =
        ExplicitNet::of(run.model()).reachable().size();
    if (markings != std::to_string(explicitCount))
        finding(markings + " reachable markings, counted one by one " +
                std::to_string(explicitCount));
    std::string lines = markings + " markings, " +
                        std::to_string(run.reachable().maxNodes) + " nodes\n";
    for (int j = 0; j < run.formulaCount(); ++j) {
        Satisfying R = run.evaluate(j);
        if (!(reach >= R.diagram()))
            finding("formula " + std::to_string(j + 1) +
                    " holds in a marking outside reach");
        lines += R.none() ? "none" : R.countText();
        lines += R.all() ? " all\n" : R.initially() ? " initially\n" : "\n";
    }
    sink = std::size_t(dd::memoryInUse());
    return lines;
}

}  // namespace

int fuzzRead(const std::uint8_t* data, std::size_t size) {
    Run run(fuzzedChecker());
    readBytes(run, data, size);
    return 0;
}

// Larger nets are read only. The sets kept as diagrams and as markings one
// by one give the same report.
int fuzzRun(const std::uint8_t* data, std::size_t size) {
    if (size > RUN_BYTES)
        return -1;
    std::string byDiagrams = report(data, size, SetsAs::Diagrams);
    std::string byMarkings = report(data, size, SetsAs::Markings);
    if (byDiagrams != byMarkings)
        finding("the diagrams report\n" + byDiagrams +
                "and the markings one by one\n" + byMarkings);
    return 0;
}
