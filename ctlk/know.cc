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

// K:  reach minus similar(reach minus R, a)
// EA: reach minus the union over A of similar(reach minus R, g)
// DA: reach minus the intersection over A of similar(reach minus R, g)
// CA: reach minus the least Y containing reach minus R and closed under
//     similar for every agent of A
BDD LabelledChecker::evaluate(Evaluator& ev, Op op, const formula* f) {
    const BDD& reach = ev.reach();
    const std::vector<int>& group = observers.group;
    BDD R = ev.Sat(f->right);
    BDD N = reach - R;
    switch (op) {
    case Op::K:
        return reach - similar(ev, N, agentOf(f->op));
    case Op::EA: {
        BDD U = dd::bddZero();
        for (int g : group)
            U += similar(ev, N, g);
        return reach - U;
    }
    case Op::DA: {
        BDD I = dd::bddOne();
        for (int g : group)
            I *= similar(ev, N, g);
        return reach - I;
    }
    default: {                                  // CA
        BDD Y = reach;
        BDD Z = N;
        while (Y != Z) {                        // done?
            Y = Z;
            BDD U = dd::bddZero();
            for (int g : group)
                U += similar(ev, Y, g);
            Z = U;
        }
        return reach - Y;
    }
    }
}
