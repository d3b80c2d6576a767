// know.cc: the knowledge operators. Takes the agents that the reader left
// and the evaluator's reach; every result lies within reach.
//
// An agent cannot tell two markings apart when they agree on every place it
// observes; it knows R in m when R holds in every reachable marking that it
// cannot tell from m. Agent 0 observes every place.

#include <algorithm>

#include "ctlk.h"

bool LabelledChecker::read(Scanner& in, Model& model) {
    observers = Agents();
    return readLabelledNet(in, model, observers);
}

// The cube of the places that agent a does not observe. It is built for
// each use and released after it: a cube spans nearly every level, and one
// kept per agent grows with agents times places. Building it costs no more
// than the abstraction over it.
BDD LabelledChecker::unobservedCube(const Evaluator& ev, int a) const {
    std::vector<int> places;
    if (a != 0)
        for (int q = 0; q < ev.model().placeCount(); ++q) {
            const std::vector<int>& seen = observers.labels[q];
            if (std::find(seen.begin(), seen.end(), a) == seen.end())
                places.push_back(q);
        }
    return placeCube(ev.encoding(), places);
}

BDD LabelledChecker::similar(const Evaluator& ev, const BDD& M, int a) const {
    return ev.reach() * M.ExistAbstract(unobservedCube(ev, a));
}

// The characters after the second, at most four, each counted as its code
// minus that of '0': Ka12 names agent 12.
int agentOf(const std::string& text) {
    int a = 0;
    for (std::size_t i = 2; i < text.size() && i < 6; ++i)
        a = a * 10 + (text[i] - '0');
    return a;
}

// The places of the places given that agent a observes, in ascending
// number.
std::vector<int> LabelledChecker::observed(int a, int count) const {
    std::vector<int> places;
    for (int q = 0; q < count; ++q) {
        const std::vector<int>& seen = observers.labels[q];
        if (a == 0 || std::find(seen.begin(), seen.end(), a) != seen.end())
            places.push_back(q);
    }
    return places;
}

Rows LabelledChecker::similar(MarkingEvaluator& ev, const Rows& M,
                              int a) const {
    return ev.similar(M, a, observed(a, ev.table().places()));
}

namespace {

// K:  reach minus similar(reach minus R, a)
// EA: reach minus the union over A of similar(reach minus R, g)
// DA: reach minus the intersection over A of similar(reach minus R, g)
// CA: reach minus the least Y containing reach minus R and closed under
//     similar for every agent of A
template <class E>
typename E::Set knowledgeOf(const LabelledChecker& c, E& ev, Op op,
                            const formula* f) {
    using Set = typename E::Set;
    const Set& reach = ev.reach();
    const std::vector<int>& group = c.agents().group;
    Set R = ev.Sat(f->right);
    Set N = reach - R;
    switch (op) {
    case Op::K:
        return reach - c.similar(ev, N, agentOf(f->op));
    case Op::EA: {
        Set U = reach - reach;
        for (int g : group)
            U = U + c.similar(ev, N, g);
        return reach - U;
    }
    case Op::DA: {              // the intersection of no sets: everything
        if (group.empty())
            return reach - reach;
        Set I = c.similar(ev, N, group[0]);
        for (std::size_t i = 1; i < group.size(); ++i)
            I = I * c.similar(ev, N, group[i]);
        return reach - I;
    }
    default: {                                  // CA
        Set Y = reach;
        Set Z = N;
        while (!(Y == Z)) {                     // done?
            Y = Z;
            Set U = reach - reach;
            for (int g : group)
                U = U + c.similar(ev, Y, g);
            Z = U;
        }
        return reach - Y;
    }
    }
}

}  // namespace

BDD LabelledChecker::evaluate(Evaluator& ev, Op op, const formula* f) {
    return knowledgeOf(*this, ev, op, f);
}

Rows LabelledChecker::evaluate(MarkingEvaluator& ev, Op op,
                               const formula* f) {
    return knowledgeOf(*this, ev, op, f);
}
