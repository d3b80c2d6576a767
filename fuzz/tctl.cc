// tctl.cc: the harness bodies of tctlcheck: reading alone, and whole runs
// (read, state graph, every formula with its search for x). Each input
// starts and ends with initTables(), as one process checking many nets.

#include <cstdio>
#include <sstream>
#include <string>

#include "harness.h"
#include "oracle.h"
#include "tctl.h"

namespace {

// A file of three formulas of 99 rows fits; the net itself is bounded by the
// tables (30 places and transitions, 100 states).
const std::size_t RUN_BYTES = 8192;

bool readBytes(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(
        std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream err;
    bool accepted = readNet(in, FUZZ_FILE, err);
    checkVerdict(accepted, err.str(), "tctlcheck", data, size);
    return accepted;
}

// Every list of the last input is released.
void reset() {
    initTables();
    if (listNodesInUse != 0)
        finding(std::to_string(listNodesInUse) +
                " state list nodes outlive their input");
}

}  // namespace

// The verdict lines of whole runs go nowhere.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::freopen("/dev/null", "w", stdout))
        finding("cannot send standard output to /dev/null");
    return 0;
}

int fuzzRead(const std::uint8_t* data, std::size_t size) {
    reset();
    readBytes(data, size);
    reset();
    return 0;
}

int fuzzRun(const std::uint8_t* data, std::size_t size) {
    if (size > RUN_BYTES)
        return -1;
    reset();
    if (readBytes(data, size)) {
        generateGraph();
        if (lastState != MAX_STATES)
            verifyFormulas(listLength(allStates), clockMs());
    }
    reset();
    return 0;
}
