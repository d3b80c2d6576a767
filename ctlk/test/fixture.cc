/*
 * Feeds a net's text to one of the two readers, runs the engine on it, and turns sets of markings
 * back into place names. Each read starts from cleared global tables, so successive nets do not
 * mix. Order, variables and reach are then computed in that sequence, and the marking helpers rely
 * on the resulting tables.
 */
#include "fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "../../ctl/ctl.h"
#include "know.h"

namespace {

std::string readWith(const std::string& text, bool (*read)(Scanner&),
                     const char* program) {
    clearTables();
    clearAgents();
    char* buf = nullptr;
    std::size_t size = 0;
    FILE* err = open_memstream(&buf, &size);
    Scanner in(text, program, "net", err);
    bool ok = read(in);
    std::fclose(err);
    // Only after fclose are buf and size sure to hold the whole message; the buffer is then ours
    // to free.
    std::string out(buf, size);
    std::free(buf);
    if (ok && !out.empty())
        ADD_FAILURE() << "accepted with a message: " << out;
    if (!ok && out.empty())
        ADD_FAILURE() << "refused without a message";
    return out;
}

void build() {
    staticOrder();
    makeVariables();
    reachability();
}

}  // namespace

std::string readLabelled(const std::string& text) {
    return readWith(text, readLabelledNet, "ctlkcheck");
}

std::string readToken(const std::string& text) {
    return readWith(text, readTokenNet, "ctlcheck");
}

void loadLabelled(const std::string& text) {
    ASSERT_EQ(readLabelled(text), "");
    build();
}

void loadToken(const std::string& text) {
    ASSERT_EQ(readToken(text), "");
    build();
}

BDD marking(const std::set<std::string>& marked) {
    BDD m = true_1;
    for (int q = 0; q < xyp_num; ++q)
        m *= marked.count(p[q].name) ? x[SS[q]] : !x[SS[q]];
    return m;
}

std::set<std::string> markingsOf(const BDD& set) {
    std::set<std::string> all;
    // Tries all 2^n markings: bits 5, binary 101, marks the first and third places.
    for (long bits = 0; bits < (1L << xyp_num); ++bits) {
        std::set<std::string> marked;
        std::string text;
        for (int q = 0; q < xyp_num; ++q)
            if (bits >> q & 1) {
                marked.insert(p[q].name);
                text += (text.empty() ? "" : " ") + p[q].name;
            }
        if (set >= marking(marked))
            all.insert(text);
    }
    return all;
}
