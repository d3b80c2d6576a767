// Whole runs of the program where the golden cases cannot reach: a report
// that cannot be written, a device without end, memory that runs out at
// each allocation in turn. Each run is a child process whose standard
// streams the test sets up itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <thread>

namespace {

enum Output { CAPTURED, DEV_FULL, CLOSED, READER_GONE };

struct Ended {
    int status;         // exit status, or 128 + the signal, or -1: too slow
    std::string out, err;
};

std::string contents(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

// Runs `program` in the folder of the golden cases with `input` on standard
// input (or none at all, closed), and standard output as `output` says.
Ended run(const char* program, const std::string& input, Output output,
        const char* failAt = nullptr, bool stdinClosed = false) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fputs(input.c_str(), in);
    std::fflush(in);
    std::rewind(in);
    int pipeEnds[2];
    if (output == READER_GONE && pipe(pipeEnds) == 0)
        close(pipeEnds[0]);
    pid_t child = fork();
    if (child == 0) {
        if (chdir(CASES_DIR) != 0)
            _exit(120);
        dup2(fileno(in), 0);
        if (stdinClosed)
            close(0);
        if (output == CAPTURED)
            dup2(fileno(out), 1);
        else if (output == DEV_FULL)
            dup2(open("/dev/full", O_WRONLY), 1);
        else if (output == CLOSED)
            close(1);
        else
            dup2(pipeEnds[1], 1);
        dup2(fileno(err), 2);
        if (failAt != nullptr)
            setenv("TCTL_FAIL_AT", failAt, 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(121);
    }
    if (output == READER_GONE)
        close(pipeEnds[1]);
    std::fclose(in);
    Ended r{-1, "", ""};
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (status != -1)
        r.status = WIFEXITED(status) ? WEXITSTATUS(status)
                                     : 128 + WTERMSIG(status);
    r.out = contents(out);
    r.err = contents(err);
    return r;
}

const char* const PROMPT = "Input a file storing a KELMO and some (at most "
                           "three) formulas: ";
const char* const FOUND = "This file is found and its data has been read!\n";

struct WriteCase {
    const char* name;
    const char* input;
    Output output;
    int status;
    const char* err;
};

TEST(Program, WriteErrors) {
    const WriteCase cases[] = {
        {"full disk", "kelmo.net\n", DEV_FULL, 4,
         "tctlcheck: cannot write the report: No space left on device\n"},
        {"output closed", "kelmo.net\n", CLOSED, 4,
         "tctlcheck: cannot write the report: Bad file descriptor\n"},
        {"reader gone", "kelmo.net\n", READER_GONE, 4,
         "tctlcheck: cannot write the report: Broken pipe\n"},
        {"state limit, full disk", "states101.net\n", DEV_FULL, 4,
         "tctlcheck: cannot write the report: No space left on device\n"},
        // the refusal is the reason the run failed
        {"refused, full disk", "refused.net\n", DEV_FULL, 1,
         "tctlcheck: refused.net:11: unknown operator \"EX\"\n"},
        {"no file, full disk", "", DEV_FULL, 1,
         "tctlcheck: standard input ended before a file name that opens\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ended r = run(TCTLCHECK, c.input, c.output);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
}

// Standard input that cannot be read says so; one that never ends is not
// read on for a name.
TEST(Program, StandardInput) {
    Ended r = run(TCTLCHECK, "", CAPTURED, nullptr, true);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tctlcheck: standard input cannot be read: Bad file "
                     "descriptor\n");
    EXPECT_EQ(r.out, PROMPT);
}

// Devices without end are refused as soon as their first bytes tell.
TEST(Program, Devices) {
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        SCOPED_TRACE(device);
        Ended r = run(TCTLCHECK, std::string(device) + "\n", CAPTURED);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, std::string(PROMPT) + FOUND);
        EXPECT_TRUE(std::regex_match(r.err, std::regex(
            "tctlcheck: " + std::string(device) + ":[0-9]+: [ -~]+\n")))
            << r.err;
    }
}

std::string masked(const std::string& out) {
    return std::regex_replace(out, std::regex("= [0-9.e+-]+ second"),
                              "= <T> second");
}

// Memory runs out at the first allocation of a run, then at the second, and
// so on until a run completes: each stops with one line that names its
// phase, status 3, and the report lines printed before it.
TEST(Program, OutOfMemoryAtEveryAllocation) {
    const std::string input = std::string(CASES_DIR) + "/verdicts.net\n";
    Ended whole = run(TCTLCHECK_NOMEM, input, CAPTURED);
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
        Ended r = run(TCTLCHECK_NOMEM, input, CAPTURED,
                    std::to_string(n).c_str());
        if (r.status == 0)
            break;
        SCOPED_TRACE("allocation " + std::to_string(n));
        ASSERT_EQ(r.status, 3) << r.err;
        ASSERT_TRUE(std::regex_match(r.err, line)) << r.err;
        std::string out = masked(r.out);
        ASSERT_EQ(report.compare(0, out.size(), out), 0) << out;
        phases.insert(r.err.substr(0, r.err.find(" (")));
    }
    EXPECT_EQ(masked(run(TCTLCHECK_NOMEM, input, CAPTURED,
                         std::to_string(n).c_str()).out), report);
    EXPECT_EQ(phases.size(), 4u) << n << " allocations";
}

} // namespace
