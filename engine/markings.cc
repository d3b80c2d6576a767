// markings.cc: the reachability loop marking by marking, and the diagrams
// of sets of markings. Takes the model and its encoding; leaves a table of
// the reachable markings with the loop's figures.

#include "markings.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace {

bool same(const std::uint64_t* a, const std::uint64_t* b, int words) {
    for (int w = 0; w < words; ++w)
        if (a[w] != b[w])
            return false;
    return true;
}

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}


}  // namespace

MarkingTable::MarkingTable(int places)
    : placeCount(places), width(std::max(1, (places + 63) / 64)),
      slots(16, NONE) {}

std::uint64_t MarkingTable::hashOf(const std::uint64_t* marking) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int w = 0; w < width; ++w)
        h = mix(h ^ marking[w]) + 0x9E3779B97F4A7C15ull;
    return h;
}

std::size_t MarkingTable::probe(const std::uint64_t* marking,
                                std::size_t s) const {
    std::size_t mask = slots.size() - 1;
    for (;; s = (s + 1) & mask) {
        Row r = slots[s];
        if (r == NONE || same(row(r), marking, width))
            return s;
    }
}

Row MarkingTable::find(const std::uint64_t* marking) const {
    return slots[probe(marking, slotOf(marking))];
}

std::pair<Row, bool> MarkingTable::settle(const std::uint64_t* marking,
                                          std::size_t s) {
    s = probe(marking, s);
    if (slots[s] != NONE)
        return {slots[s], false};
    bits.insert(bits.end(), marking, marking + width);
    slots[s] = count;
    return {count++, true};
}

std::pair<Row, bool> MarkingTable::insert(const std::uint64_t* marking) {
    if (2 * (std::size_t(count) + 1) > slots.size())
        rehash();
    return settle(marking, slotOf(marking));
}

void MarkingTable::fetch(const std::uint64_t* markings, int n) const {
    fetched.resize(n);
    for (int k = 0; k < n; ++k) {
        fetched[k] = slotOf(markings + std::size_t(k) * width);
        __builtin_prefetch(&slots[fetched[k]]);
    }
    for (int k = 0; k < n; ++k)
        if (slots[fetched[k]] != NONE)
            __builtin_prefetch(row(slots[fetched[k]]));
}

void MarkingTable::insertAll(const std::uint64_t* markings, int n,
                             std::vector<std::pair<Row, bool>>& out) {
    while (2 * (std::size_t(count) + n) > slots.size())
        rehash();
    fetch(markings, n);
    out.resize(n);
    for (int k = 0; k < n; ++k)
        out[k] = settle(markings + std::size_t(k) * width, fetched[k]);
}

void MarkingTable::findAll(const std::uint64_t* markings, int n,
                           std::vector<Row>& out) const {
    fetch(markings, n);
    out.resize(n);
    for (int k = 0; k < n; ++k)
        out[k] = slots[probe(markings + std::size_t(k) * width, fetched[k])];
}

void MarkingTable::rehash() {
    std::vector<Row> old(slots.size() * 2, NONE);
    slots.swap(old);
    std::size_t mask = slots.size() - 1;
    for (Row r = 0; r < count; ++r) {
        std::size_t s = slotOf(row(r));
        while (slots[s] != NONE)
            s = (s + 1) & mask;
        slots[s] = r;
    }
}

void MarkingTable::reserve(Row n) {
    bits.reserve(std::size_t(n) * width);
    if (2 * std::size_t(n) > slots.size()) {
        std::size_t size = slots.size();
        while (size < 2 * std::size_t(n))
            size *= 2;
        slots.assign(size / 2, NONE);   // rehash doubles it
        rehash();
    }
}
Triggers::Triggers(const Model& model) : byPlace(model.placeCount()) {
    std::vector<int> takers(model.placeCount(), 0);
    for (const transition& t : model.transitions)
        for (int q : t.pre)
            ++takers[q];
    for (int i = 0; i < model.transitionCount(); ++i) {
        const std::vector<int>& pre = model.transitions[i].pre;
        if (pre.empty()) {
            always.push_back(i);
            continue;
        }
        int q = *std::min_element(
            pre.begin(), pre.end(),
            [&](int a, int b) { return takers[a] < takers[b]; });
        byPlace[q].push_back(i);
    }
}

// reach and the frontier as in reachability(e): the frontier's chained
// images in file order, the new markings joined to reach, until a pass
// adds nothing. The markings that a pass finds and the table lacks are
// exactly its new ones: at the start of a pass the table holds reach.
//
// A pass goes marking by marking. The stage of a marking in the pass is
// the number of transitions whose chained images it is in: 0 for the
// frontier, i where the i-th transition's image (of a marking of a lower
// stage) first holds it. The transitions after its stage take it, and a
// marking is taken once all of lower stages have been: its stage is final
// by then. The markings of the pass are those of the chained images,
// whatever order they are found in.
MarkingLoop markingLoop(
    const Model& model, Row maxMarkings,
    const std::function<void(const MarkingTable&, Row first, Row last)>&
        passDone) {
    int P = model.placeCount();
    int T = model.transitionCount();
    const std::uint32_t NOT_IN_PASS = UINT32_MAX;
    Triggers triggers(model);
    MarkingLoop out{MarkingTable(P), {}, false};
    MarkingTable& table = out.table;
    int words = table.words();
    const std::size_t BATCH = 32;       // successors looked up at once
    std::vector<std::uint64_t> next, current(words);
    std::vector<int> firedBy;
    std::vector<std::pair<Row, bool>> found;
    table.insert(initialRow(model, words).data());
    out.passEnds.push_back(1);          // the initial marking, before
    std::vector<std::uint32_t> passOf{0}, stageOf{0};
    std::vector<std::vector<Row>> byStage(T + 1);
    Row frontier = 0;                   // the rows from here on
    for (std::uint32_t pass = 1;; ++pass) {
        Row fresh = table.size();
        for (Row f = frontier; f < fresh; ++f) {
            passOf[f] = pass;
            stageOf[f] = 0;
            byStage[0].push_back(f);
        }
        for (int stage = 0; stage <= T; ++stage) {
            std::vector<Row>& rows = byStage[stage];
            for (std::size_t k = 0; k < rows.size(); ++k) {
                Row r = rows[k];
                if (stageOf[r] != std::uint32_t(stage))  // taken earlier
                    continue;
                // the transitions enabled in it, then their successors
                // and the rows of these a batch at a time (the table grows
                // meanwhile: the marking is read from a copy)
                std::copy(table.row(r), table.row(r) + words, current.begin());
                firedBy.clear();
                triggers.eachEnabled(current.data(), words, stage, [&](int i) {
                    if (enabled(current.data(), model.transitions[i]))
                        firedBy.push_back(i);
                });
                for (std::size_t b = 0; b < firedBy.size(); b += BATCH) {
                    std::size_t n = std::min(BATCH, firedBy.size() - b);
                    next.resize(n * words);
                    for (std::size_t k = 0; k < n; ++k)
                        fire(current.data(), model.transitions[firedBy[b + k]],
                             &next[k * words], words);
                    table.insertAll(next.data(), int(n), found);
                    for (std::size_t k = 0; k < n; ++k) {
                        auto [to, added] = found[k];
                        if (added) {
                            passOf.push_back(NOT_IN_PASS);
                            stageOf.push_back(NOT_IN_PASS);
                        }
                        std::uint32_t at = std::uint32_t(firedBy[b + k]) + 1;
                        if (passOf[to] != pass || stageOf[to] > at) {
                            passOf[to] = pass;
                            stageOf[to] = at;
                            byStage[at].push_back(to);
                        }
                    }
                    if (table.size() > maxMarkings)
                        return out;
                }
            }
            rows.clear();
        }
        out.passEnds.push_back(table.size());
        if (passDone)
            passDone(table, fresh, table.size());
        if (table.size() == fresh) {            // done?
            out.complete = true;
            return out;
        }
        frontier = fresh;
    }
}

namespace {

// The diagram of a set of markings, built from the top over their bits in
// the order of the levels. A part of the markings that all share the
// levels above v is split at the first level where they differ, and each
// side is built apart; the levels from v down to that one are a chain of
// nodes, each with one empty side, above the node of the split. A chain
// (its levels, its bits, the node below it) is built once: most markings
// share their lower parts with others, and find them in the chains built.
class Builder {
public:
    Builder(const Encoding& e, int words)
        : enc(e), levels(int(e.level.size())), width(words) {}

    // The diagram of the markings of keys, their rows of bits by level
    // (levelRows). A builder that builds again keeps its tables' memory:
    // the pages of tables made anew for each pass of a large loop cost as
    // much as a tenth of the figures' time.
    BDD build(std::vector<std::uint64_t> rows) {
        keys = std::move(rows);
        std::size_t n = keys.size() / width;
        // room for a few chains per marking, as the contest models build
        std::size_t size = 1024;
        while (size < 8 * n)
            size *= 2;
        slots.assign(size, FREE);
        chains.reserve(size / 2);
        BDD diagram = n == 0 ? dd::bddZero() : part(0, n, 0);
        chains.clear();                 // lets go of their nodes
        std::vector<std::uint64_t>().swap(keys);
        return diagram;
    }

private:
    static constexpr std::uint64_t FREE = UINT64_MAX;

    struct Chain {
        std::uint64_t hash;
        int from, to;                   // its levels
        int below;                      // the node under it, held by top
        std::size_t record;             // a marking with its bits
        BDD top;
    };

    const std::uint64_t* key(std::size_t record) const {
        return &keys[record * width];
    }
    bool bit(std::size_t record, int v) const {
        return isMarked(key(record), v);
    }

    // the first level from v on where the records [first, last) differ,
    // or none (-1)
    int firstDifference(std::size_t first, std::size_t last, int v) const {
        for (int w = v >> 6; w < width; ++w) {
            std::uint64_t any = 0, all = ~std::uint64_t(0);
            for (std::size_t k = first; k < last; ++k) {
                any |= key(k)[w];
                all &= key(k)[w];
            }
            std::uint64_t differ = any ^ all;
            if (w == v >> 6)
                differ &= ~std::uint64_t(0) << (v & 63);
            if (differ)
                return 64 * w + __builtin_ctzll(differ);
        }
        return -1;
    }

    // the records [first, last) that have level v marked first; returns
    // where the others start
    std::size_t split(std::size_t first, std::size_t last, int v) {
        std::size_t i = first, j = last;
        for (;;) {
            while (i < j && bit(i, v))
                ++i;
            while (i < j && !bit(j - 1, v))
                --j;
            if (i >= j)
                return i;
            std::swap_ranges(&keys[i * width], &keys[(i + 1) * width],
                             &keys[(j - 1) * width]);
        }
    }

    // the diagram of records [first, last), all alike above level v
    BDD part(std::size_t first, std::size_t last, int v) {
        int d = last - first == 1 ? -1 : firstDifference(first, last, v);
        if (d < 0)
            return chain(first, v, levels, dd::bddOne());
        std::size_t middle = split(first, last, d);
        BDD high = part(first, middle, d + 1);
        BDD low = part(middle, last, d + 1);
        return chain(first, v, d, dd::ite(enc.var[d], high, low));
    }

    // the levels [from, to) as in a record, above below
    BDD chain(std::size_t record, int from, int to, const BDD& below) {
        if (from == to)
            return below;
        // the hash of the chain from each level down to `to`
        hashes.resize(to - from);
        std::uint64_t h = std::uint64_t(to) * 0x9E3779B97F4A7C15ull ^
                          std::uint64_t(unsigned(below.node()));
        for (int v = to - 1; v >= from; --v) {
            h = (h ^ (std::uint64_t(v) << 1 | bit(record, v))) *
                0xFF51AFD7ED558CCDull;
            h ^= h >> 29;
            hashes[v - from] = h;
        }
        // The longest chain built, then the levels above it. A chain is
        // built with every chain below it, so the levels whose chains are
        // found lie below those whose chains are not. Most chains are found
        // but for a level or two at their top (SafeBus-PT-06: two new
        // levels in 27 on average): the search goes down from the top in
        // growing steps, then by halves between the last two.
        const Chain* built = nullptr;   // the chain found at hi
        int lo = from, hi = to;         // found at hi (`to`: below itself)
        auto look = [&](int v) {
            const Chain* c =
                find(record, v, to, below.node(), hashes[v - from]);
            if (c) {
                hi = v;
                built = c;
            } else {
                lo = v + 1;
            }
            return c != nullptr;
        };
        for (int step = 1; lo + step - 1 < hi; step *= 2)
            if (look(lo + step - 1))
                break;
        while (lo < hi)
            look(lo + (hi - lo) / 2);
        BDD top = built ? built->top : below;
        int v = hi;
        for (--v; v >= from; --v) {
            top = bit(record, v) ? dd::ite(enc.var[v], top, dd::bddZero())
                                 : dd::ite(enc.var[v], dd::bddZero(), top);
            add(Chain{hashes[v - from], v, to, below.node(), record, top});
        }
        return top;
    }

    bool sameBits(std::size_t a, std::size_t b, int from, int to) const {
        for (int w = from >> 6; w <= (to - 1) >> 6; ++w) {
            std::uint64_t mask = ~std::uint64_t(0);
            if (w == from >> 6)
                mask &= ~std::uint64_t(0) << (from & 63);
            if (w == (to - 1) >> 6 && (to & 63))
                mask &= ~(~std::uint64_t(0) << (to & 63));
            if ((key(a)[w] ^ key(b)[w]) & mask)
                return false;
        }
        return true;
    }

    // A slot holds the high half of a chain's hash over its index: most
    // slots that are not the chain sought are told by the slot alone.
    static std::uint64_t slotOf(std::uint64_t hash, std::uint32_t i) {
        return (hash >> 32) << 32 | i;
    }

    const Chain* find(std::size_t record, int from, int to, int below,
                      std::uint64_t hash) const {
        std::size_t mask = slots.size() - 1;
        for (std::size_t s = hash & mask; slots[s] != FREE;
             s = (s + 1) & mask) {
            if (slots[s] >> 32 != hash >> 32)
                continue;
            const Chain& c = chains[std::uint32_t(slots[s])];
            if (c.hash == hash && c.from == from && c.to == to &&
                c.below == below && sameBits(c.record, record, from, to))
                return &c;
        }
        return nullptr;
    }

    void add(Chain c) {
        if (2 * (chains.size() + 1) > slots.size()) {
            slots.assign(2 * slots.size(), FREE);
            for (std::uint32_t i = 0; i < chains.size(); ++i)
                place(i);
        }
        chains.push_back(std::move(c));
        place(std::uint32_t(chains.size() - 1));
    }

    void place(std::uint32_t i) {
        std::size_t mask = slots.size() - 1;
        std::size_t s = chains[i].hash & mask;
        while (slots[s] != FREE)
            s = (s + 1) & mask;
        slots[s] = slotOf(chains[i].hash, i);
    }

    const Encoding& enc;
    int levels;
    int width;
    std::vector<std::uint64_t> keys;    // a row of bits by level, per record
    std::vector<Chain> chains;
    std::vector<std::uint64_t> slots;   // open addressing into chains
    std::vector<std::uint64_t> hashes;
};

std::vector<Row> rowsFrom(Row first, Row last) {
    std::vector<Row> rows(last - first);
    for (Row i = first; i < last; ++i)
        rows[i - first] = i;
    return rows;
}

// Rows of a table with their bits by level: bit v of a row is the
// variable at level v.
template <class Rows>
std::vector<std::uint64_t> levelRows(const Encoding& e,
                                     const MarkingTable& table,
                                     const Rows& rows) {
    int width = table.words();
    std::vector<std::uint64_t> keys(rows.size() * width, 0);
    std::size_t k = 0;
    for (Row r : rows) {
        eachMarked(table.row(r), width,
                   [&](int q) { mark(&keys[k * width], e.level[q]); });
        ++k;
    }
    return keys;
}

}  // namespace

BDD diagramOf(const Encoding& e, const MarkingTable& table,
              std::vector<Row> rows) {
    return Builder(e, table.words()).build(levelRows(e, table, rows));
}

BDD diagramOf(const Encoding& e, const MarkingTable& table, Row first,
              Row last) {
    return diagramOf(e, table, rowsFrom(first, last));
}

// The passes wait in a queue, each as the rows of its new markings by
// level (none for the last pass, which adds nothing).
struct PassFigures::Queue {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::vector<std::uint64_t>> passes;
    bool ended = false;                 // no pass will come
    bool stopped = false;               // the figures are not wanted
};

PassFigures::PassFigures(const Encoding& e)
    : enc(e), queue(std::make_unique<Queue>()),
      worker([this] { take(); }) {}

PassFigures::~PassFigures() {
    {
        std::lock_guard<std::mutex> hold(queue->lock);
        queue->stopped = true;
    }
    queue->changed.notify_one();
    if (worker.joinable())
        worker.join();
}

void PassFigures::pass(const MarkingTable& table, Row first, Row last) {
    std::vector<std::uint64_t> keys =
        levelRows(enc, table, rowsFrom(first, last));
    {
        std::lock_guard<std::mutex> hold(queue->lock);
        width = table.words();
        queue->passes.push_back(std::move(keys));
    }
    queue->changed.notify_one();
}

Reachable PassFigures::figures() {
    {
        std::lock_guard<std::mutex> hold(queue->lock);
        queue->ended = true;
    }
    queue->changed.notify_one();
    worker.join();
    if (failed)
        std::rethrow_exception(failed);
    return std::move(taken);
}

// The node count of reach at the start of every pass, reach growing by
// the markings of each.
void PassFigures::take() {
    try {
        taken.reach = enc.initialMarking;
        bool stopped = false;
        std::optional<Builder> builder;         // once the rows' width is in
        for (;;) {
            std::vector<std::uint64_t> keys;
            {
                std::unique_lock<std::mutex> hold(queue->lock);
                queue->changed.wait(hold, [&] {
                    return queue->stopped || queue->ended ||
                           !queue->passes.empty();
                });
                stopped = queue->stopped;
                if (stopped || queue->passes.empty())
                    break;
                keys = std::move(queue->passes.front());
                queue->passes.pop_front();
            }
            ++taken.passes;
            taken.maxNodes =
                std::max(taken.maxNodes,
                         dd::nodeCountOver(taken.reach, taken.maxNodes));
            if (keys.empty())
                continue;
            if (!builder)
                builder.emplace(enc, width);
            taken.reach += builder->build(std::move(keys));
        }
        if (stopped)                    // let the package go
            taken = Reachable();
    } catch (...) {
        failed = std::current_exception();
        taken = Reachable();
    }
}

Reachable figuresOf(const Encoding& e, const MarkingTable& table,
                    const std::vector<Row>& passEnds) {
    PassFigures figures(e);
    for (std::size_t k = 1; k < passEnds.size(); ++k)
        figures.pass(table, passEnds[k - 1], passEnds[k]);
    return figures.figures();
}

std::vector<std::uint64_t> initialRow(const Model& model, int words) {
    std::vector<std::uint64_t> m(words, 0);
    for (int q = 0; q < model.placeCount(); ++q)
        if (model.places[q].marked)
            mark(m.data(), q);
    return m;
}

MarkingTable markingsOf(const Encoding& e, const BDD& set) {
    int P = int(e.level.size());
    MarkingTable table(P);
    table.reserve(Row(std::exp2(dd::log2Count(set))));
    std::vector<int> placeAt(P);
    for (int q = 0; q < P; ++q)
        placeAt[e.level[q]] = q;
    std::vector<std::uint64_t> m(table.words(), 0);
    dd::forEachMinterm(set, P, [&](const std::vector<char>& value, int from) {
        for (int v = from; v < P; ++v)
            if (value[v])
                mark(m.data(), placeAt[v]);
            else
                unmark(m.data(), placeAt[v]);
        table.insert(m.data());
    });
    return table;
}
