// main.cc: tctlcheck, the TCTL checker of timed nets (KELMOs). Asks for the
// name of a timed-net file, builds the net's timed state graph of at most
// 100 states and reports whether each of the file's one to three formulas
// holds. Standard output keeps the prompts and the report; every failure is
// one line on standard error and an exit status of its own.
#include "verify.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <string>

namespace {

const int EXIT_OK = 0;             // the report is complete
const int EXIT_REFUSED = 1;        // the file was refused, or standard input
                                   // ended before a name that opens
const int EXIT_STATE_LIMIT = 2;    // more than 100 states: nothing verified
const int EXIT_OUT_OF_MEMORY = 3;  // memory ran out: one line says where
const int EXIT_WRITE_FAILED = 4;   // the report could not be written

const std::size_t MAX_NAME = 4096;  // bytes of a file name typed

enum Phase { ASKING, READING, GENERATING, VERIFYING };
const char* const PHASE_TEXT[] = {"asking for the file name",
                                  "reading the file",
                                  "generating the state graph",
                                  "verifying the formulas"};

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
           c == '\v';
}

// The next white-space-delimited word of standard input; false when
// standard input ends first. Past MAX_NAME bytes it stops reading: a longer
// name opens nothing, and standard input may be a device without end.
bool readName(std::string& name) {
    name.clear();
    int c = std::getchar();
    while (c != EOF && isBlank(c))
        c = std::getchar();
    while (c != EOF && !isBlank(c) && name.size() <= MAX_NAME) {
        name += static_cast<char>(c);
        if (name.size() <= MAX_NAME)
            c = std::getchar();
    }
    return !name.empty();
}

// Why a file of this name does not open; empty when it opens.
std::string whyNot(const std::string& name) {
    if (name.find('\0') != std::string::npos)
        return "the name holds a NUL byte";
    std::FILE* test = std::fopen(name.c_str(), "r");
    if (test == nullptr)
        return std::strerror(errno);
    std::fclose(test);
    return "";
}

// Asks until a name opens; false, with the reason said on standard error,
// when standard input ends first or the name is no file to read.
bool askFileName(std::string& fileName) {
    std::printf("Input a file storing a KELMO and some (at most three) "
                "formulas: ");
    std::string given;  // the last name that did not open
    std::string why;    // and why
    for (;;) {
        std::fflush(stdout);
        if (!readName(fileName)) {
            if (std::ferror(stdin))
                std::fprintf(stderr, "tctlcheck: standard input cannot be "
                                     "read: %s\n", std::strerror(errno));
            else if (given.empty())
                std::fprintf(stderr, "tctlcheck: standard input ended "
                                     "before a file name that opens\n");
            else
                std::fprintf(stderr, "tctlcheck: standard input ended; the "
                                     "last name given, %s, cannot be "
                                     "opened: %s\n", quote(given).c_str(),
                             why.c_str());
            return false;
        }
        if (fileName.size() > MAX_NAME) {
            std::fprintf(stderr, "tctlcheck: a file name on standard input "
                                 "is longer than %zu bytes\n", MAX_NAME);
            return false;
        }
        why = whyNot(fileName);
        if (why.empty())
            break;
        given = fileName;
        std::printf("No such file! Please input this file again: ");
    }
    std::error_code error;
    if (std::filesystem::is_directory(fileName, error)) {
        std::fflush(stdout);
        std::fprintf(stderr, "tctlcheck: %s: cannot read the file: %s\n",
                     shown(fileName, false, std::string::npos).c_str(),
                     std::strerror(EISDIR));
        return false;
    }
    // said as soon as the file opens, before anything is read from it
    std::printf("This file is found and its data has been read!\n");
    return true;
}

// Every exit passes here: a report that could not be written is a failure
// of its own, unless the run failed already for another reason.
int finish(int status) {
    errno = 0;
    bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    if (failed && (status == EXIT_OK || status == EXIT_STATE_LIMIT)) {
        std::fprintf(stderr, "tctlcheck: cannot write the report: %s\n",
                     std::strerror(errno != 0 ? errno : EIO));
        return EXIT_WRITE_FAILED;
    }
    return status;
}

// Says nothing that needs memory: the report lines printed stay.
int outOfMemory(Phase phase, const Net& net, const Graph& graph) {
    std::fflush(stdout);
    std::fprintf(stderr, "tctlcheck: out of memory while %s",
                 PHASE_TEXT[phase]);
    if (phase == READING || phase == GENERATING)
        std::fprintf(stderr, " (%zu places, %zu transitions)",
                     net.places.size(), net.transitions.size());
    else if (phase == VERIFYING)
        std::fprintf(stderr, " (%zu states, %zu formulas)",
                     graph.states.size(), net.formulas.size());
    std::fprintf(stderr, "\n");
    return finish(EXIT_OUT_OF_MEMORY);
}

} // namespace

int main() {
#ifdef SIGPIPE
    // a reader gone away is a failed write, said in one line, not a signal
    std::signal(SIGPIPE, SIG_IGN);
#endif
    Phase phase = ASKING;
    Net net;
    Graph graph;
    try {
        // 1. the file name, asked for until a file opens
        std::string fileName;
        if (!askFileName(fileName))
            return finish(EXIT_REFUSED);

        // 2. the net and its formulas
        phase = READING;
        std::ifstream input(fileName);
        if (!input.is_open()) {
            std::fprintf(stderr, "tctlcheck: %s: cannot be opened again to "
                                 "be read\n",
                         shown(fileName, false, std::string::npos).c_str());
            return finish(EXIT_REFUSED);
        }
        std::fflush(stdout);   // the found line comes before any refusal
        if (!readNet(input, fileName, std::cerr, net))
            return finish(EXIT_REFUSED);

        // 3. the timed state graph
        phase = GENERATING;
        long long start = clockMs();
        graph = generateGraph(net);
        if (graph.tooManyStates) {
            std::printf("The number of states have been more than its max "
                        "value!\n");
            return finish(EXIT_STATE_LIMIT);
        }
        long long end = clockMs();
        std::printf("The state graph is generated and execution time = %g "
                    "second\n", (end - start) / 1000.0);
        std::printf("The number of states in the state graph = %zu\n",
                    graph.states.size());

        // 4. the verdicts, one formula after another
        phase = VERIFYING;
        start = clockMs();
        end = verifyFormulas(net, graph, stdout);
        if (end != -1)
            std::printf("Execution time of verifying these formulas = %g "
                        "second\n", (end - start) / 1000.0);
        return finish(EXIT_OK);
    } catch (const std::bad_alloc&) {
        return outOfMemory(phase, net, graph);
    }
}
