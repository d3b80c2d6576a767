// tool.h: what the bench tools share: their clock, the net read into a
// Run, the peak memory, and the run on the checkers' own stack.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ctl.h"
#include "ctlk.h"
#include "stack.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads FILE into the run; a refusal goes to standard error as the
// checker's own line.
inline bool readNet(Run& run, const Checker& checker, const std::string& file,
                    const char* tool) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open %s\n", tool, file.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Scanner scan(text.str(), checker.program(), file, std::cerr);
    return run.read(scan);
}

inline long peakKB() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// body(checker) for KIND "ctlk" or "ctl", on the checkers' own stack (deep
// diagrams recurse deeply); its status, or 1 when the thread cannot start.
template <class Body>
int onChecker(const std::string& kind, const char* tool, Body body) {
    LabelledChecker ctlk;
    TokenChecker ctl;
    Checker& checker = kind == "ctlk" ? static_cast<Checker&>(ctlk) : ctl;
    int status = 1;
    if (!onLargeStack([&] { status = body(checker); }))
        std::fprintf(stderr, "%s: cannot start the run's thread\n", tool);
    return status;
}

}  // namespace bench
