// tctl.cc: the harness bodies of tctlcheck: reading alone, and whole runs
// (read, state graph, every formula with its search for x). Every input
// gets a Net and a Graph of its own; nothing outlives it.

#include <cstdio>
#include <sstream>
#include <string>

#include "harness.h"
#include "oracle.h"
#include "verify.h"

namespace {

// A file of three formulas of 99 rows fits; the net itself is bounded by the
// tables (30 places and transitions, 100 states).
const std::size_t RUN_BYTES = 8192;

// The verdict lines of whole runs go nowhere.
std::FILE* nowhere() {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr)
        finding("cannot open /dev/null");
    return sink;
}

bool readBytes(const std::uint8_t* data, std::size_t size, Net& net) {
    std::istringstream in(
        std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream err;
    bool accepted = readNet(in, FUZZ_FILE, err, net);
    checkVerdict(accepted, err.str(), "tctlcheck", data, size);
    return accepted;
}

}  // namespace

int fuzzRead(const std::uint8_t* data, std::size_t size) {
    Net net;
    readBytes(data, size, net);
    return 0;
}

int fuzzRun(const std::uint8_t* data, std::size_t size) {
    if (size > RUN_BYTES)
        return -1;
    Net net;
    if (readBytes(data, size, net)) {
        Graph graph = generateGraph(net);
        if (!graph.tooManyStates)
            verifyFormulas(net, graph, nowhere());
    }
    return 0;
}
