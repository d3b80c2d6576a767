// symbolic.cc: the harness bodies of ctlkcheck and ctlcheck. Takes the bytes
// of one input; leaves the tables of the last run (each input clears them
// first, as the driver does). A broken promise of a phase is a finding.

#include "symbolic.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "oracle.h"

namespace {

// The size of a whole run: a few rows of each section, and few enough places
// that any reachable set is small.
const std::size_t RUN_BYTES = 4096;
const int RUN_PLACES = 10;
const int RUN_TRANSITIONS = 20;

// Fresh reader tables, then the checker's reader over the bytes, its
// verdict checked against what it printed.
bool readBytes(const Checker& c, const std::uint8_t* data, std::size_t size) {
    clearModel();
    c.clear();
    char* buf = nullptr;
    std::size_t len = 0;
    FILE* err = open_memstream(&buf, &len);
    if (!err)
        finding("open_memstream failed");
    bool accepted;
    {
        Scanner in(std::string(reinterpret_cast<const char*>(data), size),
                   c.program, FUZZ_FILE, err);
        accepted = c.read(in);
    }
    std::fclose(err);
    std::string said(buf, len);
    std::free(buf);
    checkVerdict(accepted, said, c.program, data, size);
    return accepted;
}

// SS maps the places one to one onto the levels 0..xyp_num-1.
void checkOrder() {
    std::vector<char> used(xyp_num, 0);
    for (int q = 0; q < xyp_num; ++q) {
        int level = SS[q];
        if (level < 0 || level >= xyp_num || used[level])
            finding("the order gives place " + std::to_string(q) + " level " +
                    std::to_string(level));
        used[level] = 1;
    }
}

// The reachable markings counted one by one, to check reach: a marking is
// a set of places as bits; t fires in m when pre t is within m, and leaves
// (m minus pre t) union post t.
long explicitReachCount() {
    auto bits = [](const std::vector<int>& places) {
        unsigned set = 0;
        for (int q : places)
            set |= 1u << q;
        return set;
    };
    unsigned m0 = 0;
    for (int q = 0; q < xyp_num; ++q)
        if (p[q].marked)
            m0 |= 1u << q;
    std::vector<char> seen(std::size_t(1) << xyp_num, 0);
    std::vector<unsigned> todo{m0};
    seen[m0] = 1;
    long count = 1;
    while (!todo.empty()) {
        unsigned m = todo.back();
        todo.pop_back();
        for (const transition& tr : t) {
            unsigned pre = bits(tr.pre);
            if ((m & pre) != pre)
                continue;
            unsigned next = (m & ~pre) | bits(tr.post);
            if (!seen[next]) {
                seen[next] = 1;
                ++count;
                todo.push_back(next);
            }
        }
    }
    return count;
}

// Keeps the report's figures from being optimised away.
volatile std::size_t sink;

}  // namespace

int fuzzRead(const std::uint8_t* data, std::size_t size) {
    const Checker& c = fuzzedChecker();
    readBytes(c, data, size);
    clearModel();
    c.clear();
    return 0;
}

// Larger nets are read only.
int fuzzRun(const std::uint8_t* data, std::size_t size) {
    const Checker& c = fuzzedChecker();
    if (size > RUN_BYTES)
        return -1;
    if (!readBytes(c, data, size) || xyp_num > RUN_PLACES ||
        t_num > RUN_TRANSITIONS)
        return 0;

    // the driver's phases, as in its report
    clearEncoding();
    staticOrder();
    checkOrder();
    makeVariables();
    reachability();
    if (!(reach >= initialMarking))
        finding("the initial marking is not reachable");
    std::string markings = dd::countText(reach, xyp_num);
    if (markings != std::to_string(explicitReachCount()))
        finding(markings + " reachable markings, counted one by one " +
                std::to_string(explicitReachCount()));
    std::size_t figures = markings.size() + maxNodes;
    for (int j = 0; j < formulaCount; ++j) {
        BDD R = satFormula(CTLK[j], c.know);
        if (!(reach >= R))
            finding("formula " + std::to_string(j + 1) +
                    " holds in a marking outside reach");
        figures += dd::countText(R, xyp_num).size();
        figures += (R == reach) + (R >= initialMarking);
    }
    figures += std::size_t(dd::memoryInUse());
    sink = figures;
    return 0;
}
