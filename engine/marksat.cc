// marksat.cc: the CTL evaluator over markings one by one. Takes a table of
// exactly the reachable markings; every result is a set of its rows. The
// operators that dispatch.h asks for, each the set of sat.cc:
//   EX(Z) = the markings with a step into Z
//   AX(Z) = EX(Z) minus EX(reach minus Z): a step, and every step into Z
//   dead  = reach minus EX(reach)
//   leastEX(R, L) = least Z with Z = R union (EX(Z) intersect L)
//   leastAX(R, L) = least Z with Z = R union (AX(Z) intersect L)
//   EG(R) = greatest W with W = R intersect (dead union EX(W))
// each made in one sweep over the steps: a marking joins a least fixpoint
// when its last step out of it is answered, and leaves EG's set when its
// last step within it is gone.

#include "marksat.h"

#include <algorithm>

#include "dispatch.h"

Rows::Rows(Row size, bool full)
    : count(size), bits((std::size_t(size) + 63) / 64, full ? ~0ull : 0) {
    if (full && size % 64)
        bits.back() = (std::uint64_t(1) << (size % 64)) - 1;
}

std::uint64_t Rows::members() const {
    std::uint64_t n = 0;
    for (std::uint64_t w : bits)
        n += __builtin_popcountll(w);
    return n;
}

bool Rows::IsZero() const {
    for (std::uint64_t w : bits)
        if (w)
            return false;
    return true;
}

Rows Rows::operator*(const Rows& b) const {
    Rows r = *this;
    for (std::size_t w = 0; w < bits.size(); ++w)
        r.bits[w] &= b.bits[w];
    return r;
}

Rows Rows::operator+(const Rows& b) const {
    Rows r = *this;
    for (std::size_t w = 0; w < bits.size(); ++w)
        r.bits[w] |= b.bits[w];
    return r;
}

Rows Rows::operator-(const Rows& b) const {
    Rows r = *this;
    for (std::size_t w = 0; w < bits.size(); ++w)
        r.bits[w] &= ~b.bits[w];
    return r;
}

std::vector<Row> Rows::list() const {
    std::vector<Row> out;
    eachMarked(bits.data(), int(bits.size()),
               [&](int i) { out.push_back(Row(i)); });
    return out;
}

namespace {


}  // namespace

MarkingGraph::MarkingGraph(const Model& model, const MarkingTable& reach) {
    const Row n = reach.size();
    Triggers triggers(model);
    // the output places of each transition outside its inputs
    std::vector<std::vector<int>> filled(model.transitionCount());
    for (int t = 0; t < model.transitionCount(); ++t) {
        const transition& tr = model.transitions[t];
        for (int q : tr.post)
            if (std::find(tr.pre.begin(), tr.pre.end(), q) == tr.pre.end())
                filled[t].push_back(q);
    }
    int words = reach.words();
    std::vector<std::uint64_t> successors;  // of one row
    std::vector<Row> to;
    auto take = [&](const std::uint64_t* from, int t) {
        const transition& tr = model.transitions[t];
        if (!enabled(from, tr))
            return;
        for (int q : filled[t])
            if (isMarked(from, q))
                return;
        std::size_t k = successors.size();
        successors.resize(k + words);
        fire(from, tr, &successors[k], words);
    };
    succStart.assign(std::size_t(n) + 1, 0);
    for (Row i = 0; i < n; ++i) {
        successors.clear();
        const std::uint64_t* from = reach.row(i);
        triggers.eachEnabled(from, words, 0,
                             [&](int t) { take(from, t); });
        // always found: reach is closed
        reach.findAll(successors.data(), int(successors.size() / words), to);
        std::sort(to.begin(), to.end());
        to.erase(std::unique(to.begin(), to.end()), to.end());
        succs.insert(succs.end(), to.begin(), to.end());
        succStart[i + 1] = succs.size();
    }
    // the same steps by their second marking
    predStart.assign(std::size_t(n) + 1, 0);
    for (Row j : succs)
        ++predStart[j + 1];
    for (Row j = 0; j < n; ++j)
        predStart[j + 1] += predStart[j];
    std::vector<std::uint64_t> next(predStart.begin(), predStart.end() - 1);
    preds.resize(succs.size());
    for (Row i = 0; i < n; ++i)
        for (std::uint64_t k = succStart[i]; k < succStart[i + 1]; ++k)
            preds[next[succs[k]]++] = i;
}

MarkingEvaluator::MarkingEvaluator(const Model& model,
                                   const MarkingTable& table, Row initial,
                                   Knowledge* knowledge)
    : net(model), markings(table), start(initial), graph(model, table),
      all(table.size(), true), know(knowledge) {}

// Markings agree on the places when their bits there are alike: the class
// of a marking is the index of those bits in a table of their own.
Rows MarkingEvaluator::similar(const Rows& M, int key,
                               const std::vector<int>& places) {
    auto found = classes.find(key);
    if (found == classes.end()) {
        std::vector<std::uint64_t> mask(markings.words(), 0), seen(mask);
        for (int q : places)
            mark(mask.data(), q);
        MarkingTable kinds(markings.places());
        std::vector<Row> classOf(all.size());
        for (Row i = 0; i < all.size(); ++i) {
            const std::uint64_t* m = markings.row(i);
            for (int w = 0; w < markings.words(); ++w)
                seen[w] = m[w] & mask[w];
            classOf[i] = kinds.insert(seen.data()).first;
        }
        found = classes.emplace(key, std::move(classOf)).first;
    }
    const std::vector<Row>& classOf = found->second;
    std::vector<char> met(all.size(), 0);
    for (Row i : M.list())
        met[classOf[i]] = 1;
    Rows out(all.size(), false);
    for (Row i = 0; i < all.size(); ++i)
        if (met[classOf[i]])
            out.add(i);
    return out;
}

namespace {

// From the markings of work, backwards through the steps: each marking i
// with a step into one taken is taken in its turn when take(i) says so.
template <class Take>
void backwards(const MarkingGraph& graph, std::vector<Row> work, Take take) {
    while (!work.empty()) {
        Row j = work.back();
        work.pop_back();
        graph.eachPred(j, [&](Row i) {
            if (take(i))
                work.push_back(i);
        });
    }
}

}  // namespace

Rows MarkingEvaluator::EX(const Rows& Z) const {
    Rows out(all.size(), false);
    for (Row j : Z.list())
        graph.eachPred(j, [&](Row i) { out.add(i); });
    return out;
}

Rows MarkingEvaluator::AX(const Rows& Z) const {
    Rows out(all.size(), false);
    for (Row i = 0; i < all.size(); ++i) {
        std::uint64_t a = graph.succStart[i], b = graph.succStart[i + 1];
        bool every = a < b;
        for (std::uint64_t k = a; every && k < b; ++k)
            every = Z.has(graph.succs[k]);
        if (every)
            out.add(i);
    }
    return out;
}

Rows MarkingEvaluator::dead() const {
    Rows out(all.size(), false);
    for (Row i = 0; i < all.size(); ++i)
        if (graph.outDegree(i) == 0)
            out.add(i);
    return out;
}

// Backwards from R through the steps, within L.
Rows MarkingEvaluator::leastEX(const Rows& R, const Rows& L) const {
    Rows Z = R;
    backwards(graph, R.list(), [&](Row i) {
        if (!L.has(i) || Z.has(i))
            return false;
        Z.add(i);
        return true;
    });
    return Z;
}

// A marking of L with a step joins once each of its steps leads into the
// set: its count of steps still outside falls to zero.
Rows MarkingEvaluator::leastAX(const Rows& R, const Rows& L) const {
    Rows Z = R;
    std::vector<std::uint32_t> outside(all.size(), 0);
    for (Row i : (L - R).list())
        outside[i] = std::uint32_t(graph.outDegree(i));
    backwards(graph, R.list(), [&](Row i) {
        if (outside[i] == 0 || --outside[i] > 0 || Z.has(i))
            return false;
        Z.add(i);
        return true;
    });
    return Z;
}

// A marking of R that is no deadlock leaves once none of its steps stays
// within the set.
Rows MarkingEvaluator::EG(const Rows& R) const {
    Rows W = R;
    std::vector<std::uint32_t> within(all.size(), 0);
    std::vector<Row> gone;
    for (Row i : R.list()) {
        if (graph.outDegree(i) == 0)
            continue;
        for (std::uint64_t k = graph.succStart[i]; k < graph.succStart[i + 1];
             ++k)
            within[i] += R.has(graph.succs[k]);
        if (within[i] == 0) {
            W.remove(i);
            gone.push_back(i);
        }
    }
    backwards(graph, std::move(gone), [&](Row i) {
        if (!W.has(i) || --within[i] > 0)
            return false;
        W.remove(i);
        return true;
    });
    return W;
}

// Where each place is marked, kept for the run: a formula's propositions
// come back to the same few places many times.
const Rows& MarkingEvaluator::markedAt(int q) {
    auto found = placeSets.find(q);
    if (found != placeSets.end())
        return found->second;
    Rows at(all.size(), false);
    for (Row i = 0; i < all.size(); ++i)
        if (markings.marked(i, q))
            at.add(i);
    return placeSets.emplace(q, std::move(at)).first->second;
}

Rows MarkingEvaluator::proposition(const formula* f) {
    Proposition p = propositionOf(net, f);
    if (p.places.empty())
        return Rows(all.size(), false);
    Rows out = markedAt(p.places[0]);
    for (std::size_t k = 1; k < p.places.size(); ++k) {
        const Rows& at = markedAt(p.places[k]);
        out = p.conj ? out * at : out + at;
    }
    return out;
}

Rows MarkingEvaluator::Sat(const formula* f) {
    auto found = memo.find(f);
    if (found != memo.end())
        return found->second;
    Rows value = dispatch(*this, f);
    memo.emplace(f, value);
    return value;
}

Rows MarkingEvaluator::satFormula(const formula* root) {
    memo.clear();
    Rows result = Sat(root);
    memo.clear();
    return result;
}
