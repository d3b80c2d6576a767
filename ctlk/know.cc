// know.cc: the knowledge operators. Takes labels, the group A and the final
// reach; every result lies within reach.
//
// An agent cannot tell two markings apart when they agree on every place it
// observes; it knows R in m when R holds in every reachable marking that it
// cannot tell from m. Agent 0 observes every place.

#include <algorithm>
#include <map>

#include "know.h"

namespace {

// The cube of the places that agent a does not observe, built once per
// agent and run.
std::map<int, BDD> unobserved;

const BDD& unobservedCube(int a) {
    auto found = unobserved.find(a);
    if (found != unobserved.end())
        return found->second;
    std::vector<int> places;
    if (a != 0)
        for (int q = 0; q < xyp_num; ++q) {
            const std::vector<int>& seen = labels[q];
            if (std::find(seen.begin(), seen.end(), a) == seen.end())
                places.push_back(q);
        }
    return unobserved.emplace(a, placeCube(places)).first->second;
}

}  // namespace

void clearAgents() {
    labels.clear();
    AA.clear();
    A.clear();
    unobserved.clear();
}

// similar(M, a) = { m in reach : m agrees with some marking of M on every
//                   place that a observes }
BDD similar(const BDD& M, int a) {
    return reach * M.ExistAbstract(unobservedCube(a));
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
BDD knowledge(Op op, const formula* f) {
    BDD R = Sat(f->right);
    BDD N = reach - R;
    switch (op) {
    case Op::K:
        return reach - similar(N, agentOf(f->op));
    case Op::EA: {
        BDD U = false_0;
        for (int g : A)
            U += similar(N, g);
        return reach - U;
    }
    case Op::DA: {
        BDD I = true_1;
        for (int g : A)
            I *= similar(N, g);
        return reach - I;
    }
    default: {                                  // CA
        BDD Y = reach;
        BDD Z = N;
        while (Y != Z) {                        // done?
            Y = Z;
            BDD U = false_0;
            for (int g : A)
                U += similar(Y, g);
            Z = U;
        }
        return reach - Y;
    }
    }
}
