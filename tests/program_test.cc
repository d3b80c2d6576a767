// Whole runs of the three programs where the golden cases cannot reach: a
// report that cannot be written, devices without end, memory, address
// space and stack that run short. Each run is a child process whose
// standard streams and limits the test sets up itself, so that it runs the
// same on every machine.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "child.h"
#include "place_name.h"

namespace {

Ended run(const Child& c) { return runChild(c, CASES_DIR); }

// A net written at test time, in a scratch folder.
std::string written(const std::string& name, const std::string& text) {
    std::string path = std::string(SCRATCH_DIR) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Address-space limits cannot hold under the sanitizers, which reserve
// terabytes of shadow memory.
#ifdef SANITIZED
const bool kLimitsHold = false;
#else
const bool kLimitsHold = true;
#endif

const char* const PROMPT = "Input a file storing a KELMO and some (at most "
                           "three) formulas: ";
const char* const FOUND = "This file is found and its data has been read!\n";
const std::string MUTEX = std::string(EXAMPLES_DIR) + "/ctlcheck/mutex.net";
const std::string AGENTS = std::string(EXAMPLES_DIR) + "/ctlkcheck/agents.net";

struct WriteCase {
    const char* name;
    Child child;
    int status;
    const char* err;
};

TEST(Program, WriteErrors) {
    const WriteCase cases[] = {
        {"full disk", {TCTLCHECK, {}, "kelmo.net\n", DEV_FULL}, 4,
         "tctlcheck: cannot write the report: No space left on device\n"},
        {"output closed", {TCTLCHECK, {}, "kelmo.net\n", CLOSED}, 4,
         "tctlcheck: cannot write the report: Bad file descriptor\n"},
        {"reader gone", {TCTLCHECK, {}, "kelmo.net\n", READER_GONE}, 4,
         "tctlcheck: cannot write the report: Broken pipe\n"},
        {"state limit, full disk",
         {TCTLCHECK, {}, "states101.net\n", DEV_FULL}, 4,
         "tctlcheck: cannot write the report: No space left on device\n"},
        // the refusal is the reason the run failed
        {"refused, full disk", {TCTLCHECK, {}, "refused.net\n", DEV_FULL}, 1,
         "tctlcheck: refused.net:11: unknown operator \"EX\"\n"},
        {"no file, full disk", {TCTLCHECK, {}, "", DEV_FULL}, 1,
         "tctlcheck: standard input ended before a file name that opens\n"},
        {"ctlcheck, full disk", {CTLCHECK, {MUTEX}, "", DEV_FULL}, 4,
         "ctlcheck: cannot write the report: No space left on device\n"},
        {"ctlcheck, output closed", {CTLCHECK, {MUTEX}, "", CLOSED}, 4,
         "ctlcheck: cannot write the report: Bad file descriptor\n"},
        {"ctlkcheck, reader gone", {CTLKCHECK, {AGENTS}, "", READER_GONE}, 4,
         "ctlkcheck: cannot write the report: Broken pipe\n"},
        {"ctlkcheck, refused, full disk",
         {CTLKCHECK, {"../ctlkcheck/refused.net"}, "", DEV_FULL}, 1,
         "ctlkcheck: ../ctlkcheck/refused.net:4: post list of transition "
         "back: place 2 is not a place of the net (0..1)\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ended r = run(c.child);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
}

// Standard input that cannot be read says so; one that never ends is not
// read on for a name.
TEST(Program, StandardInput) {
    Child c{TCTLCHECK};
    c.inputClosed = true;
    Ended r = run(c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tctlcheck: standard input cannot be read: Bad file "
                     "descriptor\n");
    EXPECT_EQ(r.out, PROMPT);
}

// Devices without end and directories are refused as soon as their first
// bytes (or their kind) tell, with one printable line.
TEST(Program, DevicesAndDirectories) {
    struct Case {
        Child child;
        const char* out;
        const char* err;                // a pattern
    };
    const std::string tctlOut = std::string(PROMPT) + FOUND;
    const Case cases[] = {
        {{TCTLCHECK, {}, "/dev/zero\n"}, tctlOut.c_str(),
         "tctlcheck: /dev/zero:1: the file holds a NUL byte\n"},
        {{TCTLCHECK, {}, "/dev/urandom\n"}, tctlOut.c_str(),
         "tctlcheck: /dev/urandom:[0-9]+: [ -~]+\n"},
        {{TCTLCHECK, {}, ".\n"}, PROMPT,
         "tctlcheck: \\.: cannot read the file: Is a directory\n"},
        {{CTLCHECK, {"/dev/zero"}}, "",
         "ctlcheck: /dev/zero:1: the file holds a NUL byte\n"},
        {{CTLKCHECK, {"/dev/urandom"}}, "",
         "ctlkcheck: /dev/urandom:[0-9]+: [ -~]+\n"},
        {{CTLCHECK, {"."}}, "",
         "ctlcheck: \\.: cannot read the file: Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child.program + std::string(" ") + c.child.input +
                     (c.child.args.empty() ? "" : c.child.args[0]));
        Ended r = run(c.child);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(std::regex_match(r.err, std::regex(c.err))) << r.err;
    }
}

std::string masked(const std::string& out) {
    return std::regex_replace(out, std::regex("= [0-9.e+-]+ (seconds?|bytes)"),
                              "= <T> $1");
}

// Memory runs out at the first allocation of a run, then at the second, and
// so on until a run completes: each stops with one line that names its
// phase, status 3, and the report lines printed before it.
TEST(Program, TctlOutOfMemoryAtEveryAllocation) {
    const std::string input = std::string(CASES_DIR) + "/verdicts.net\n";
    Ended whole = run({TCTLCHECK_NOMEM, {}, input});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string report = masked(whole.out);
    const std::regex line("tctlcheck: out of memory while (asking for the "
                          "file name|reading the file \\([0-9]+ places, "
                          "[0-9]+ transitions\\)|generating the state graph "
                          "\\(4 places, 3 transitions\\)|verifying the "
                          "formulas \\(6 states, 3 formulas\\))\n");
    std::set<std::string> phases;
    int n = 1;
    for (;; ++n) {
        std::string at = std::to_string(n);
        Child c{TCTLCHECK_NOMEM, {}, input};
        c.failAt = at.c_str();
        Ended r = run(c);
        if (r.status == 0)
            break;
        SCOPED_TRACE("allocation " + at);
        ASSERT_EQ(r.status, 3) << r.err;
        ASSERT_TRUE(std::regex_match(r.err, line)) << r.err;
        std::string out = masked(r.out);
        ASSERT_EQ(report.compare(0, out.size(), out), 0) << out;
        phases.insert(r.err.substr(0, r.err.find(" (")));
    }
    EXPECT_EQ(phases.size(), 4u) << n << " allocations";
}

// The symbolic checkers make many thousands of allocations; memory runs out
// at a spread of them, from the first to the last of a run.
TEST(Program, SymbolicOutOfMemoryAtAllocations) {
    for (const char* program : {CTLCHECK_NOMEM, CTLKCHECK_NOMEM}) {
        const std::string& file =
            program == std::string(CTLCHECK_NOMEM) ? MUTEX : AGENTS;
        Ended whole = run({program, {file}});
        ASSERT_EQ(whole.status, 0) << whole.err;
        const std::string report = masked(whole.out);
        const std::regex line(
            "ctlk?check: out of memory while (reading the file|ordering the "
            "variables|computing the reachable markings|evaluating formula "
            "[1-3]) \\([0-9]+ places, [0-9]+ decision-diagram nodes\\)\n");
        std::set<std::string> phases;
        int ended = 0;
        // steps of a sixteenth: the evaluation of a small net makes about
        // 60 allocations, after some 500 made before it
        for (long n = 1; ended < 3; n = n < 64 ? n + 1 : n * 17 / 16) {
            std::string at = std::to_string(n);
            Child c{program, {file}};
            c.failAt = at.c_str();
            Ended r = run(c);
            SCOPED_TRACE(std::string(program) + " allocation " + at);
            if (r.status == 0) {
                EXPECT_EQ(masked(r.out), report);
                ++ended;                // no allocation that late
                continue;
            }
            ASSERT_EQ(r.status, 3) << r.err;
            ASSERT_TRUE(std::regex_match(r.err, line)) << r.err;
            std::string out = masked(r.out);
            ASSERT_EQ(report.compare(0, out.size(), out), 0) << out;
            phases.insert(r.err.substr(0, r.err.find(" (")));
        }
        EXPECT_GE(phases.size(), 4u);
    }
}

// Places 0..n-1 and n..2n-1 toggled in pairs, the two halves apart in the
// order: reach has 2^n nodes, beyond any small address space.
std::string pairs(int n) {
    std::string text = "pairs: name preset postset\n";
    for (int i = 0; i < n; ++i)
        text += "on" + std::to_string(i) + " . " + std::to_string(i) + "," +
                std::to_string(n + i) + ".\noff" + std::to_string(i) + " " +
                std::to_string(i) + "," + std::to_string(n + i) + ". .\n";
    text += "@\nplaces: index name tokens\n";
    for (int q = 0; q < 2 * n; ++q)
        text += std::to_string(q) + " p" + std::to_string(q) + " 0\n";
    return text + "@\n";
}

// One token along n places, the transitions listed against the flow:
// EF p_last takes n passes backwards.
std::string against(int n) {
    std::string text = "against the flow: name preset postset\n";
    for (int i = n - 2; i >= 0; --i)
        text += "t" + std::to_string(i) + " " + std::to_string(i) + ". " +
                std::to_string(i + 1) + ".\n";
    text += "@\nplaces: index name tokens\n";
    for (int q = 0; q < n; ++q)
        text += std::to_string(q) + " " + placeName(q) +
                (q ? " 0\n" : " 1\n");
    return text + "@\nF latter_formula\n1 " + placeName(n - 1) +
           " 0 0\n2 EF 0 1\n@\n";
}

// A ring of n places, place q observed by agent q + 1 alone, and n - 1
// knowledge nodes, each of another agent.
std::string observers(int n) {
    std::string text = "observers: name preset postset\n";
    for (int i = 0; i < n; ++i)
        text += "t" + std::to_string(i) + " " + std::to_string(i) + ". " +
                std::to_string((i + 1) % n) + ".\n";
    text += "@\nplaces: index name marked label\n";
    for (int q = 0; q < n; ++q)
        text += std::to_string(q) + " " + placeName(q) + (q ? " 0" : " 1") +
                " a" + std::to_string(q + 1) + ".\n";
    text += "@\nF latter_formula\n1 " + placeName(0) + " 0 0\n";
    for (int i = 2; i <= n; ++i)
        text += std::to_string(i) + " Ka" + std::to_string(i - 1) + " 0 " +
                std::to_string(i - 1) + "\n";
    return text + "@\n";
}

// Three formulas of 7999 nested nodes, each built on the root of the one
// before: evaluation nests 23997 deep.
std::string stacked() {
    std::string text = "stacked formulas: name preset postset\nt 0. 1.\n"
                       "u 1. 0.\n@\nplaces: index name tokens\n0 p0 1\n"
                       "1 p1 0\n@\n";
    for (int f = 1; f <= 3; ++f) {
        text += "F latter_formula\n";
        text += f == 1 ? "1 p0 0 0\n" : "1 not 0 7999\n";
        for (int i = 2; i <= 7999; ++i)
            text += std::to_string(i) + " not 0 " + std::to_string(i - 1) +
                    "\n";
        text += f < 3 ? "#\n" : "@\n";
    }
    return text;
}

// A diagram beyond the address space is one line and status 3, after the
// report lines that came before it.
TEST(Program, DiagramsBeyondTheAddressSpace) {
    if (!kLimitsHold)
        GTEST_SKIP() << "address-space limits do not hold here";
    Child c{CTLCHECK, {written("pairs.net", pairs(26))}};
    c.addressSpace = rlim_t(200) << 20;
    Ended r = run(c);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(masked(r.out), "File is read!\nA static variable order is "
                             "generated and execution time = <T> seconds\n");
    EXPECT_TRUE(std::regex_match(r.err, std::regex(
        "ctlcheck: out of memory while computing the reachable markings "
        "\\(52 places, [0-9]+ decision-diagram nodes\\)\n")))
        << r.err;
}

// Memory that grows with the size of the net, not with its square, and a
// run that gets the stack it needs under tight limits.
TEST(Program, RunsWithinLimits) {
    if (!kLimitsHold)
        GTEST_SKIP() << "address-space limits do not hold here";
    struct Case {
        const char* name;
        Child child;
        rlim_t addressSpace, stack;
        const char* tail;               // the report's last verdict line
    };
    const rlim_t MiB = rlim_t(1) << 20;
    const Case cases[] = {
        {"a backward fixpoint of 2000 passes",
         {CTLCHECK, {written("against.net", against(2000))}}, 200 * MiB, 0,
         "All markings satisfy CTL1 so CTL1 is TRUE!\n"},
        {"4000 agents, each known once",
         {CTLKCHECK, {written("observers.net", observers(4000))}}, 200 * MiB,
         0, "No marking satisfies CTLK1 so CTLK1 is FALSE!\n"},
        {"40000 places in 500 MB",
         {CTLCHECK, {written("capacity.net", run({NET_CAPACITY}).out)}},
         500 * MiB, 0, "Some markings satisfy CTL3 and CTL3 is TRUE!\n"},
        {"formulas 23997 deep in 500 MB, on a stack of 2 MB",
         {CTLCHECK, {written("stacked.net", stacked())}}, 500 * MiB,
         2 * MiB, "Some markings satisfy CTL3 and CTL3 is TRUE!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Child child = c.child;
        child.addressSpace = c.addressSpace;
        child.stack = c.stack;
        Ended r = run(child);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string out = masked(r.out);
        EXPECT_NE(out.find(c.tail), std::string::npos) << out;
    }
}

}  // namespace
