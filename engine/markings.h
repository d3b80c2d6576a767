// markings.h: markings one by one, for nets whose reachable markings are
// few while their diagrams are large (a few thousand markings of thousands
// of places, where nearly every marking is a path of its own through the
// order). The loop below visits the sets of the reachability loop marking
// by marking; the sets that are measured are built as diagrams from them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "encode.h"
#include "model.h"
#include "reach.h"

using Row = std::uint32_t;              // the index of a marking in a table

// Place q of a marking as a row of bits.
inline bool isMarked(const std::uint64_t* row, int q) {
    return row[q >> 6] >> (q & 63) & 1;
}
inline void mark(std::uint64_t* row, int q) {
    row[q >> 6] |= std::uint64_t(1) << (q & 63);
}
inline void unmark(std::uint64_t* row, int q) {
    row[q >> 6] &= ~(std::uint64_t(1) << (q & 63));
}
// Calls f on each place marked in a row of the given words, ascending.
template <class F>
void eachMarked(const std::uint64_t* row, int words, F f) {
    for (int w = 0; w < words; ++w)
        for (std::uint64_t b = row[w]; b; b &= b - 1)
            f(64 * w + __builtin_ctzll(b));
}
// The firing rule on rows: t is enabled where its pre places are marked,
// and firing empties them, then marks its post places.
inline bool enabled(const std::uint64_t* row, const transition& t) {
    for (int q : t.pre)
        if (!isMarked(row, q))
            return false;
    return true;
}
inline void fire(const std::uint64_t* from, const transition& t,
                 std::vector<std::uint64_t>& to) {
    std::copy(from, from + to.size(), to.begin());
    for (int q : t.pre)
        unmark(to.data(), q);
    for (int q : t.post)
        mark(to.data(), q);
}
// The initial marking of a model as a row of the given words.
std::vector<std::uint64_t> initialRow(const Model& model, int words);

// Markings as rows of bits (place q at bit q of the row), each kept once,
// found by its bits.
class MarkingTable {
public:
    static constexpr Row NONE = UINT32_MAX;

    explicit MarkingTable(int places = 0);

    int places() const { return placeCount; }
    int words() const { return width; }
    Row size() const { return count; }
    const std::uint64_t* row(Row i) const {
        return &bits[std::size_t(i) * width];
    }
    bool marked(Row i, int q) const { return isMarked(row(i), q); }

    // The index of these bits, and whether they were added now.
    std::pair<Row, bool> insert(const std::uint64_t* marking);
    // The index of these bits, or NONE.
    Row find(const std::uint64_t* marking) const;
    // Room for n markings without growing.
    void reserve(Row n);

private:
    std::size_t slotOf(const std::uint64_t* marking) const;
    void rehash();

    int placeCount;
    int width;                          // 64-bit words per row
    Row count = 0;
    std::vector<std::uint64_t> bits;
    std::vector<Row> slots;             // open addressing; NONE is free
};

// The reachability loop's sets, marking by marking: the markings in the
// order the loop finds them, those of each pass after those of the pass
// before. complete: the loop ended within maxMarkings markings, and the
// table holds exactly the reachable ones; else the markings found up to
// that number.
struct MarkingLoop {
    MarkingTable table;
    std::vector<Row> passEnds;          // table size after each pass
    bool complete = false;
};
MarkingLoop markingLoop(const Model& model, Row maxMarkings);

// The figures of a complete loop: reach, maxNodes and passes are those of
// reachability(e).
Reachable figuresOf(const Encoding& e, const MarkingLoop& loop);

// The diagram of some rows of a table, or of the rows [first, last).
BDD diagramOf(const Encoding& e, const MarkingTable& table,
              std::vector<Row> rows);
BDD diagramOf(const Encoding& e, const MarkingTable& table, Row first,
              Row last);

// The markings of a set, each once.
MarkingTable markingsOf(const Encoding& e, const BDD& set);
