// child.h: a program run as a child process, its standard streams and
// limits set up by the test, so that a run goes the same on every machine.
#pragma once

#include <sys/resource.h>

#include <string>
#include <utility>
#include <vector>

enum Output { CAPTURED, DEV_FULL, CLOSED, READER_GONE };

struct Child {
    Child(const char* p, std::vector<std::string> a = {}, std::string in = "",
          Output o = CAPTURED)
        : program(p), args(std::move(a)), input(std::move(in)), output(o) {}

    const char* program;
    std::vector<std::string> args;
    std::string input;                  // on standard input
    Output output;
    bool inputClosed = false;
    const char* failAt = nullptr;       // FAIL_AT_ALLOCATION
    rlim_t addressSpace = 0;            // RLIMIT_AS, 0: as it is
    rlim_t stack = 0;                   // RLIMIT_STACK, 0: as it is
    int seconds = 30;
};

struct Ended {
    int status;         // exit status, or 128 + the signal, or -1: too slow
    std::string out, err;
};

// Runs the child in folder; a child that takes longer than its seconds is
// killed.
Ended runChild(const Child& c, const std::string& folder);
