// markings.h: markings one by one, for nets whose reachable markings are
// few while their diagrams are large (a few thousand markings of thousands
// of places, where nearly every marking is a path of its own through the
// order). The loop below visits the sets of the reachability loop marking
// by marking; the sets that are measured are built as diagrams from them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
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
                 std::uint64_t* to, int words) {
    std::copy(from, from + words, to);
    for (int q : t.pre)
        unmark(to, q);
    for (int q : t.post)
        mark(to, q);
}
// The transitions by one of their pre places, the one fewest transitions
// take (those without any pre place apart), each list in file order: the
// transitions that may be enabled in a marking are found from its marked
// places.
struct Triggers {
    std::vector<std::vector<int>> byPlace;
    std::vector<int> always;

    explicit Triggers(const Model& model);

    // Calls f on each transition after the first `after` ones (in file
    // order) that may be enabled in a row: f checks.
    template <class F>
    void eachEnabled(const std::uint64_t* row, int words, int after,
                     F f) const {
        auto take = [&](const std::vector<int>& ts) {
            auto i = std::upper_bound(ts.begin(), ts.end(), after - 1);
            for (; i != ts.end(); ++i)
                f(*i);
        };
        eachMarked(row, words, [&](int q) { take(byPlace[q]); });
        take(always);
    }
};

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
    // insert and find for n markings laid out one after the other: the
    // memory each needs is fetched for all before any is compared, so that
    // their cache misses overlap.
    void insertAll(const std::uint64_t* markings, int n,
                   std::vector<std::pair<Row, bool>>& out);
    void findAll(const std::uint64_t* markings, int n,
                 std::vector<Row>& out) const;
    // Room for n markings without growing.
    void reserve(Row n);

private:
    std::uint64_t hashOf(const std::uint64_t* marking) const;
    std::size_t slotOf(const std::uint64_t* marking) const {
        return std::size_t(hashOf(marking)) & (slots.size() - 1);
    }
    // the slot of these bits, from slot s on: theirs, or the free one
    // where they go
    std::size_t probe(const std::uint64_t* marking, std::size_t s) const;
    // these bits from slot s on, added where the table lacks them
    std::pair<Row, bool> settle(const std::uint64_t* marking, std::size_t s);
    // fetches the slots of n markings and the rows in them
    void fetch(const std::uint64_t* markings, int n) const;
    void rehash();

    int placeCount;
    int width;                          // 64-bit words per row
    Row count = 0;
    std::vector<std::uint64_t> bits;
    std::vector<Row> slots;             // open addressing; NONE is free
    mutable std::vector<std::size_t> fetched;  // a batch's first slots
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
// passDone, where given, is called as each pass ends with the rows of the
// markings it added (none for the last pass), while the table holds still.
MarkingLoop markingLoop(
    const Model& model, Row maxMarkings,
    const std::function<void(const MarkingTable&, Row first, Row last)>&
        passDone = nullptr);

// The figures of the loop's sets, taken pass by pass on a thread of their
// own while the loop goes on: each pass's markings are handed over as the
// loop ends it (pass may be given as markingLoop's passDone). The package
// is the thread's alone from the first pass until figures() returns, or
// until the figures are dropped unasked.
class PassFigures {
public:
    explicit PassFigures(const Encoding& e);
    ~PassFigures();                     // stops the figures unasked for
    PassFigures(const PassFigures&) = delete;
    PassFigures& operator=(const PassFigures&) = delete;

    void pass(const MarkingTable& table, Row first, Row last);
    // reach, maxNodes and passes as reachability(e) takes them, once the
    // last pass is in: waits for them
    Reachable figures();

private:
    struct Queue;
    void take();

    const Encoding& enc;
    int width = 0;                      // words of a row, from the first pass
    std::unique_ptr<Queue> queue;
    Reachable taken;
    std::exception_ptr failed;
    std::thread worker;                 // last: starts once the rest is set
};

// The figures of a complete loop: reach, maxNodes and passes are those of
// reachability(e).
Reachable figuresOf(const Encoding& e, const MarkingTable& table,
                    const std::vector<Row>& passEnds);

// The diagram of some rows of a table, or of the rows [first, last).
BDD diagramOf(const Encoding& e, const MarkingTable& table,
              std::vector<Row> rows);
BDD diagramOf(const Encoding& e, const MarkingTable& table, Row first,
              Row last);

// The markings of a set, each once.
MarkingTable markingsOf(const Encoding& e, const BDD& set);
