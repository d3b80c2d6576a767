// marksat.h: the CTL evaluator over the reachable markings one by one, for
// the runs whose markings are few for their diagrams. It gives the sets of
// the evaluator of sat.h (the differential tests hold the two together on
// random nets), with successors, paths and deadlocks those of preImg.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "markings.h"
#include "model.h"
#include "ops.h"
#include "sat.h"

// A set of rows of a table: one bit per row.
class Rows {
public:
    Rows() = default;
    Rows(Row size, bool full);

    Row size() const { return count; }
    bool has(Row i) const { return bits[i >> 6] >> (i & 63) & 1; }
    void add(Row i) { bits[i >> 6] |= std::uint64_t(1) << (i & 63); }
    void remove(Row i) { bits[i >> 6] &= ~(std::uint64_t(1) << (i & 63)); }
    std::uint64_t members() const;
    bool IsZero() const;
    bool operator==(const Rows& b) const { return bits == b.bits; }
    Rows operator*(const Rows& b) const;        // intersection
    Rows operator+(const Rows& b) const;        // union
    Rows operator-(const Rows& b) const;        // difference
    // The rows, in ascending order.
    std::vector<Row> list() const;

private:
    Row count = 0;
    std::vector<std::uint64_t> bits;
};

// The steps of preImg between reachable markings: i -> j when preImg({j})
// holds i, that is when some transition t has its pre places marked in i
// and its post places outside pre empty, and firing t from i gives j.
struct MarkingGraph {
    std::vector<std::uint64_t> predStart, succStart;    // by row, and one more
    std::vector<Row> preds, succs;

    MarkingGraph(const Model& model, const MarkingTable& reach);
    std::uint64_t outDegree(Row i) const {
        return succStart[i + 1] - succStart[i];
    }
    // Calls f on each marking with a step into j.
    template <class F>
    void eachPred(Row j, F f) const {
        for (std::uint64_t k = predStart[j]; k < predStart[j + 1]; ++k)
            f(preds[k]);
    }
};

// The formulas' sets over a table of exactly the reachable markings.
class MarkingEvaluator {
public:
    using Set = Rows;

    MarkingEvaluator(const Model& model, const MarkingTable& reach,
                     Row initial, Knowledge* knowledge);

    // The markings of reach that satisfy the formula at root.
    Rows satFormula(const formula* root);

    const MarkingTable& table() const { return markings; }
    Row initial() const { return start; }

    // The markings of reach that agree with some marking of M on every
    // place of the list; the classes of agreeing markings are kept under
    // key for the run, the list taken at the first call.
    Rows similar(const Rows& M, int key, const std::vector<int>& places);

    // The operators of dispatch.h.
    Rows Sat(const formula* f);
    bool knows() const { return know != nullptr; }
    const Rows& reach() const { return all; }
    Rows proposition(const formula* f);
    Rows dead() const;
    Rows EX(const Rows& Z) const;
    Rows AX(const Rows& Z) const;
    Rows EG(const Rows& R) const;
    Rows leastEX(const Rows& R, const Rows& L) const;
    Rows leastAX(const Rows& R, const Rows& L) const;
    Rows knowledge(Op op, const formula* f) {
        return know->evaluate(*this, op, f);
    }

private:
    const Rows& markedAt(int q);

    const Model& net;
    const MarkingTable& markings;
    Row start;
    MarkingGraph graph;
    Rows all;                           // reach
    Knowledge* know;
    // similar: by key, the class of each marking
    std::unordered_map<int, std::vector<Row>> classes;
    // by place, the markings where it is marked
    std::unordered_map<int, Rows> placeSets;
    std::unordered_map<const formula*, Rows> memo;  // this formula's nodes
};
