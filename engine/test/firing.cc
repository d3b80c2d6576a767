#include "firing.h"

#include <cassert>
#include <sstream>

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

std::string ExplicitNet::text() const {
    auto list = [&](Marking s) {
        std::string out;
        for (int q = 0; q < places; ++q)
            if (s >> q & 1)
                out += (out.empty() ? "" : ",") + std::to_string(q);
        return out + ".";
    };
    std::ostringstream text;
    text << "random net postset\n";
    for (std::size_t t = 0; t < pre.size(); ++t)
        text << "t" << t << " " << list(pre[t]) << " " << list(post[t])
             << "\n";
    text << "@\nplaces tokens\n";
    for (int q = 0; q < places; ++q)
        text << q << " p" << q << " " << (initial >> q & 1) << "\n";
    text << "@\n";
    return text.str();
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

Markings ExplicitNet::leastEU(const Markings& within, const Markings& R,
                              const Markings& L) const {
    Markings Z = R;
    for (;;) {
        std::size_t size = Z.size();
        for (Marking m : predecessors(within, Z))
            if (L.count(m))
                Z.insert(m);
        if (Z.size() == size)
            return Z;
    }
}
