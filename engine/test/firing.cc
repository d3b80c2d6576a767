#include "firing.h"

#include <cassert>

ExplicitNet ExplicitNet::of(const Model& model) {
    assert(model.placeCount() <= 32);
    ExplicitNet net;
    net.places = model.placeCount();
    for (int q = 0; q < net.places; ++q)
        if (model.places[q].marked)
            net.initial |= Marking(1) << q;
    auto bits = [](const std::vector<int>& places) {
        Marking set = 0;
        for (int q : places)
            set |= Marking(1) << q;
        return set;
    };
    for (const transition& tr : model.transitions) {
        net.pre.push_back(bits(tr.pre));
        net.post.push_back(bits(tr.post));
    }
    return net;
}

Markings ExplicitNet::successors(const Markings& M) const {
    Markings out;
    for (Marking m : M)
        for (int t = 0; t < int(pre.size()); ++t)
            if (enabled(m, t))
                out.insert(fire(m, t));
    return out;
}

Markings ExplicitNet::predecessors(const Markings& within,
                                   const Markings& M) const {
    Markings out;
    for (Marking m : within)
        for (int t = 0; t < int(pre.size()); ++t)
            if (enabled(m, t) && (m & post[t] & ~pre[t]) == 0 &&
                M.count(fire(m, t)))
                out.insert(m);
    return out;
}

Markings ExplicitNet::reachable() const {
    Markings reached{initial}, fresh{initial};
    while (!fresh.empty()) {
        Markings next;
        for (Marking m : successors(fresh))
            if (reached.insert(m).second)
                next.insert(m);
        fresh = next;
    }
    return reached;
}
