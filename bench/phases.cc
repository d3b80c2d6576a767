// phases: one run of a symbolic checker, phase by phase, with a wall-clock
// time for each phase at microsecond resolution. The checkers themselves
// print millisecond processor times for three phases only; this tool runs
// the same phases of the engine's Run in the same sequence and splits the
// work finer.
//
//     phases ctlk|ctl FILE [diagrams|markings]
//
// The third argument holds the sets as diagrams, or as markings one by one,
// where the run would otherwise choose.
//
// prints CSV rows "phase,seconds" (start, read, order, variables,
// reachability, count, formula1...), then "markings,<count>",
// "maxNodes,<n>", one "result<j>,<count or none>" per formula and
// "peakKB,<peak RSS>".

#include <cstdio>
#include <string>

#include "tool.h"

namespace {

using bench::Clock;
using bench::since;

// Each row goes out at once: a run stopped at a time limit still tells
// how far it came.
void row(const char* phase, double seconds) {
    std::printf("%s,%.6f\n", phase, seconds);
    std::fflush(stdout);
}

int timePhases(Checker& checker, const std::string& file, SetsAs way) {
    Clock::time_point start = Clock::now();
    Run run(checker, way);
    row("start", since(start));

    start = Clock::now();
    if (!bench::readNet(run, checker, file, "phases"))
        return 1;
    row("read", since(start));

    start = Clock::now();
    run.order();
    row("order", since(start));

    start = Clock::now();
    run.encode();
    row("variables", since(start));

    start = Clock::now();
    run.reach();
    row("reachability", since(start));

    const Reachable& r = run.reachable();
    start = Clock::now();
    std::string markings = run.markingsText();
    row("count", since(start));

    std::string results;
    for (int j = 0; j < run.formulaCount(); ++j) {
        start = Clock::now();
        Satisfying R = run.evaluate(j);
        // what the verdict lines compute besides the set
        std::string count = R.none() ? "none" : R.countText();
        bool all = R.all();
        bool initial = R.initially();
        std::string phase = "formula" + std::to_string(j + 1);
        row(phase.c_str(), since(start));
        results += "result" + std::to_string(j + 1) + "," + count +
                   (all ? " all" : initial ? " initial" : "") + "\n";
    }
    std::printf("markings,%s\nmaxNodes,%d\n%s", markings.c_str(), r.maxNodes,
                results.c_str());
    std::printf("peakKB,%ld\n", bench::peakKB());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string kind = argc == 3 || argc == 4 ? argv[1] : "";
    std::string held = argc == 4 ? argv[3] : "";
    SetsAs way = held == "diagrams"   ? SetsAs::Diagrams
                 : held == "markings" ? SetsAs::Markings
                                      : SetsAs::Chosen;
    if ((kind != "ctlk" && kind != "ctl") ||
        (argc == 4 && way == SetsAs::Chosen)) {
        std::fprintf(stderr,
                     "usage: phases ctlk|ctl FILE [diagrams|markings]\n");
        return 2;
    }
    return bench::onChecker(kind, "phases", [&](Checker& checker) {
        return timePhases(checker, argv[2], way);
    });
}
