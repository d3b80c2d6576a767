// images: the image operations of the engine on one net, each timed alone,
// for measuring the engine's images where whole runs mix them with the
// fixpoints above them.
//
//     images ctlk|ctl FILE [ROUNDS]
//
// prints CSV rows "operation,seconds,nodes of the result": reachability
// (with its passes and largest node count), then, from the final reach,
// ROUNDS times (default 1; 0: reachability alone): one chained pass of
// successors ("pass"), the predecessors of reach ("preImg reach", the EX of
// the evaluator), of the markings of reach in which a place is marked, for
// three places spread over the order ("preImg q"), and the backward
// fixpoint of EF for the same places ("backReach q").

#include <cstdio>
#include <cstdlib>
#include <string>

#include "image.h"
#include "tool.h"

namespace {

using bench::Clock;
using bench::since;

void row(const std::string& operation, double seconds, const BDD& result) {
    std::printf("%s,%.6f,%d\n", operation.c_str(), seconds,
                dd::nodeCount(result));
    std::fflush(stdout);
}

int timeImages(Checker& checker, const std::string& file, int rounds) {
    Run run(checker);
    if (!bench::readNet(run, checker, file, "images"))
        return 1;
    run.order();
    run.encode();

    Clock::time_point start = Clock::now();
    run.reach();
    const Reachable& r = run.reachable();
    row("reachability", since(start), r.reach);
    std::printf("passes,%d\nmaxNodes,%d\n", r.passes, r.maxNodes);

    const Encoding& e = run.encoding();
    const int places = run.model().placeCount();
    for (int round = 0; round < rounds; ++round) {
        start = Clock::now();
        BDD next = chainedImages(e, r.reach);
        row("pass", since(start), next);

        start = Clock::now();
        BDD pre = preImg(e, r.reach, r.reach);
        row("preImg reach", since(start), pre);

        for (int q : {0, places / 2, places - 1}) {
            if (q < 0)
                continue;
            BDD M = r.reach * e.placeVar(q);
            std::string name = std::to_string(q);
            start = Clock::now();
            pre = preImg(e, r.reach, M);
            row("preImg " + name, since(start), pre);
            start = Clock::now();
            BDD Z = backReach(e, M, r.reach);
            row("backReach " + name, since(start), Z);
        }
    }
    std::printf("peakKB,%ld\n", bench::peakKB());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string kind = argc >= 3 ? argv[1] : "";
    if ((kind != "ctlk" && kind != "ctl") || argc > 4) {
        std::fprintf(stderr, "usage: images ctlk|ctl FILE [ROUNDS]\n");
        return 2;
    }
    int rounds = argc == 4 ? std::atoi(argv[3]) : 1;
    return bench::onChecker(kind, "images", [&](Checker& checker) {
        return timeImages(checker, argv[2], rounds);
    });
}
