// phases: one run of a symbolic checker, phase by phase, with a wall-clock
// time for each phase at microsecond resolution. The checkers themselves
// print millisecond processor times for three phases only; this tool runs
// the same engine calls in the same sequence and splits the work finer.
//
//     phases ctlk|ctl FILE
//
// prints CSV rows "phase,seconds" (start, read, order, variables, reachability,
// count, formula1...), then "markings,<count>", "maxNodes,<n>", one
// "result<j>,<count or none>" per formula and "peakKB,<peak RSS>".

#include <pthread.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ctl.h"
#include "know.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    bool knowledge;
    std::string file;
    int status = 1;
};

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each row goes out at once: a run stopped at a time limit still tells
// how far it came.
void row(const char* phase, double seconds) {
    std::printf("%s,%.6f\n", phase, seconds);
    std::fflush(stdout);
}

void run(Run& r) {
    Clock::time_point start = Clock::now();
    clearTables();
    clearAgents();
    row("start", since(start));

    start = Clock::now();
    std::ifstream in(r.file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "phases: cannot open %s\n", r.file.c_str());
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    Scanner scan(text.str(), r.knowledge ? "ctlkcheck" : "ctlcheck", r.file);
    bool ok = r.knowledge ? readLabelledNet(scan) : readTokenNet(scan);
    if (!ok)
        return;
    row("read", since(start));

    start = Clock::now();
    staticOrder();
    row("order", since(start));

    start = Clock::now();
    makeVariables();
    row("variables", since(start));

    start = Clock::now();
    reachability();
    row("reachability", since(start));

    start = Clock::now();
    std::string markings = dd::countText(reach, xyp_num);
    row("count", since(start));

    std::string results;
    for (int j = 0; j < formulaCount; ++j) {
        start = Clock::now();
        BDD R = satFormula(CTLK[j], r.knowledge ? knowledge : nullptr);
        // what the verdict lines compute besides the set
        std::string count = R.IsZero() ? "none" : dd::countText(R, xyp_num);
        bool all = R == reach;
        bool initial = R >= initialMarking;
        std::string phase = "formula" + std::to_string(j + 1);
        row(phase.c_str(), since(start));
        results += "result" + std::to_string(j + 1) + "," + count +
                   (all ? " all" : initial ? " initial" : "") + "\n";
    }
    std::printf("markings,%s\nmaxNodes,%d\n%s", markings.c_str(), maxNodes,
                results.c_str());
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peakKB,%ld\n", usage.ru_maxrss);
    r.status = 0;
}

void* runThread(void* arg) {
    run(*static_cast<Run*>(arg));
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "ctlk" && kind != "ctl") {
        std::fprintf(stderr, "usage: phases ctlk|ctl FILE\n");
        return 2;
    }
    Run r{kind == "ctlk", argv[2]};
    // the checkers' own stack size: deep diagrams recurse deeply
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, std::size_t(512) << 20);
    pthread_t thread;
    if (pthread_create(&thread, &attr, runThread, &r) != 0)
        return 1;
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    return r.status;
}
