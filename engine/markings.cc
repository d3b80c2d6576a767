// markings.cc: the reachability loop marking by marking, and the diagrams
// of sets of markings. Takes the model and its encoding; leaves a table of
// the reachable markings with the loop's figures.

#include "markings.h"

#include <algorithm>
#include <cmath>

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

std::size_t MarkingTable::slotOf(const std::uint64_t* marking) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int w = 0; w < width; ++w)
        h = mix(h ^ marking[w]) + 0x9E3779B97F4A7C15ull;
    return std::size_t(h) & (slots.size() - 1);
}

Row MarkingTable::find(const std::uint64_t* marking) const {
    std::size_t mask = slots.size() - 1;
    for (std::size_t s = slotOf(marking);; s = (s + 1) & mask) {
        Row r = slots[s];
        if (r == NONE)
            return NONE;
        if (same(row(r), marking, width))
            return r;
    }
}

std::pair<Row, bool> MarkingTable::insert(const std::uint64_t* marking) {
    if (2 * (std::size_t(count) + 1) > slots.size())
        rehash();
    std::size_t mask = slots.size() - 1;
    std::size_t s = slotOf(marking);
    for (;; s = (s + 1) & mask) {
        Row r = slots[s];
        if (r == NONE)
            break;
        if (same(row(r), marking, width))
            return {r, false};
    }
    bits.insert(bits.end(), marking, marking + width);
    slots[s] = count;
    return {count++, true};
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
namespace {

// One pass of the loop over its own markings: the frontier, then what the
// transitions add to it in file order, each transition taking the markings
// that the ones before it left. Where a place is marked, for the
// transitions that need it.
struct Pass {
    std::vector<Row> rows;
    std::vector<std::vector<std::uint32_t>> byPlace;    // positions in rows

    void add(const MarkingTable& table, Row r) {
        const std::uint64_t* m = table.row(r);
        std::uint32_t position = std::uint32_t(rows.size());
        rows.push_back(r);
        eachMarked(m, table.words(),
                   [&](int q) { byPlace[q].push_back(position); });
    }
};

}  // namespace

// reach and the frontier as in reachability(e): the frontier's chained
// images in file order, the new markings joined to reach, until a pass
// adds nothing. The markings that a pass finds and the table lacks are
// exactly its new ones: at the start of a pass the table holds reach.
MarkingLoop markingLoop(const Model& model, Row maxMarkings) {
    int P = model.placeCount();
    MarkingLoop out{MarkingTable(P), {}, false};
    MarkingTable& table = out.table;
    std::vector<std::uint64_t> m = initialRow(model, table.words());
    table.insert(m.data());
    out.passEnds.push_back(1);          // the initial marking, before
    std::vector<std::uint32_t> stamp{0};        // the pass that took it
    Row frontier = 0;                   // the rows from here on
    for (std::uint32_t pass = 1;; ++pass) {
        Pass now;
        now.byPlace.assign(P, {});
        Row fresh = table.size();
        for (Row f = frontier; f < fresh; ++f) {
            stamp[f] = pass;
            now.add(table, f);
        }
        for (const transition& t : model.transitions) {
            std::size_t n = now.rows.size();
            // the markings with the pre place marked least often
            const std::vector<std::uint32_t>* candidates = nullptr;
            for (int q : t.pre)
                if (!candidates || now.byPlace[q].size() < candidates->size())
                    candidates = &now.byPlace[q];
            std::size_t k = candidates ? candidates->size() : n;
            for (std::size_t i = 0; i < k; ++i) {
                std::size_t position = candidates ? (*candidates)[i] : i;
                if (position >= n)
                    break;
                const std::uint64_t* from = table.row(now.rows[position]);
                if (!enabled(from, t))
                    continue;
                fire(from, t, m);
                auto [to, added] = table.insert(m.data());
                if (added) {
                    if (table.size() > maxMarkings)
                        return out;
                    stamp.push_back(0);
                }
                if (stamp[to] != pass) {
                    stamp[to] = pass;
                    now.add(table, to);
                }
            }
        }
        out.passEnds.push_back(table.size());
        if (table.size() == fresh) {            // done?
            out.complete = true;
            return out;
        }
        frontier = fresh;
    }
}

// The node count of reach at the start of every pass, reach growing by
// the markings of each.
Reachable figuresOf(const Encoding& e, const MarkingLoop& loop) {
    Reachable r;
    r.reach = e.initialMarking;
    for (std::size_t k = 1; k < loop.passEnds.size(); ++k) {
        ++r.passes;
        r.maxNodes = std::max(r.maxNodes, dd::nodeCount(r.reach));
        if (loop.passEnds[k] > loop.passEnds[k - 1])
            r.reach += diagramOf(e, loop.table, loop.passEnds[k - 1],
                                 loop.passEnds[k]);
    }
    return r;
}

namespace {

struct Builder {
    const Encoding& e;
    const MarkingTable& table;
    std::vector<int> placeAt;           // level -> place

    // the diagram of rows [first, last), all alike above level v
    BDD build(Row* first, Row* last, int v) const {
        if (first == last)
            return dd::bddZero();
        if (v == int(placeAt.size()))
            return dd::bddOne();
        int q = placeAt[v];
        Row* middle = std::partition(first, last,
                                     [&](Row r) { return table.marked(r, q); });
        BDD high = build(first, middle, v + 1);
        BDD low = build(middle, last, v + 1);
        return dd::ite(e.var[v], high, low);
    }
};

}  // namespace

BDD diagramOf(const Encoding& e, const MarkingTable& table,
              std::vector<Row> rows) {
    Builder b{e, table, std::vector<int>(e.level.size())};
    for (int q = 0; q < int(e.level.size()); ++q)
        b.placeAt[e.level[q]] = q;
    return b.build(rows.data(), rows.data() + rows.size(), 0);
}

BDD diagramOf(const Encoding& e, const MarkingTable& table, Row first,
              Row last) {
    std::vector<Row> rows(last - first);
    for (Row i = first; i < last; ++i)
        rows[i - first] = i;
    return diagramOf(e, table, std::move(rows));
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
