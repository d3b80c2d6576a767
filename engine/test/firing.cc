/*
 * Explores small nets marking by marking, a marking being a word with bit q set when place q holds
 * a token. A net comes from a Model or from one of two generators driven by a seed, and can be
 * written out as text. The searches rest on single firings: reachable repeats successors, and
 * leastEU repeats predecessors, until a round adds nothing.
 */
#include "firing.h"

#include <algorithm>
#include <cassert>
#include <random>
#include <sstream>

ExplicitNet ExplicitNet::of(const Model& model) {
    // Place q becomes bit q, so the shifts below hold only for place numbers under 32.
    assert(model.placeCount() <= 32);
    ExplicitNet net;
    net.places = model.placeCount();
    for (int q = 0; q < net.places; ++q)
        if (model.places[q].marked)
            net.initial |= Marking(1) << q;
    // A place listed twice sets its bit once: {3, 0, 3} gives binary 1001.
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
    // Bits 0 and 3 give "0,3."; the empty set gives just ".".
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

// Walks the candidates in within and fires forward, since a firing is not undone here. A
// transition does not count where a place it fills without also reading it is already marked.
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
        // Only markings new in this round are expanded in the next, so each is expanded once and
        // cycles end.
        fresh = next;
    }
    return reached;
}

// Least fixpoint: starts from R and adds markings of L and within that can step into Z. R itself
// is tested against neither. Z only grows, so an unchanged size means an unchanged set.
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

// Writers take all the locks at once, a reader just one, so a busy writer excludes everyone else.
// At most 3 + 12 + 4 + 3 = 22 places arise. The order of the draws from rng is part of what a seed
// means.
ExplicitNet lockNet(unsigned seed) {
    std::mt19937 rng(seed);
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    int locks = 1 + below(3), writers = 3 + below(4), readers = below(3);
    int n = locks + 2 * writers + 2 * readers + below(4);
    std::vector<int> place(n);                  // role -> place number
    for (int q = 0; q < n; ++q)
        place[q] = q;
    std::shuffle(place.begin(), place.end(), rng);
    auto bit = [&](int role) { return Marking(1) << place[role]; };
    Marking all = 0;
    for (int l = 0; l < locks; ++l)
        all |= bit(l);
    // Each writer and reader has two roles side by side, idle and then busy.
    auto idle = [&](int w) { return locks + 2 * w; };
    auto reader = [&](int r) { return locks + 2 * writers + 2 * r; };
    ExplicitNet net;
    net.places = n;
    net.initial = all;
    for (int w = 0; w < writers; ++w)
        net.initial |= bit(idle(w));
    for (int r = 0; r < readers; ++r)
        net.initial |= bit(reader(r));
    std::vector<Arcs> starts, ends, others;
    for (int w = 0; w < writers; ++w) {
        Marking read = below(4) == 0 ? Marking(1) << below(n) : 0;
        // A read place stands in both pre and post and keeps its token. Were a lock or the
        // writer's own idle place left in, starting would not take it away.
        read &= ~(all | bit(idle(w)) | bit(idle(w) + 1));
        starts.push_back({all | bit(idle(w)) | read, bit(idle(w) + 1) | read});
        ends.push_back({bit(idle(w) + 1), all | bit(idle(w))});
    }
    for (int r = 0; r < readers; ++r) {
        Marking lock = bit(below(locks));
        others.push_back({lock | bit(reader(r)), bit(reader(r) + 1)});
        others.push_back({bit(reader(r) + 1), lock | bit(reader(r))});
    }
    for (int q = locks + 2 * writers + 2 * readers; q + 1 < n; ++q)
        others.push_back({bit(q), bit(q + 1)});
    // mostly side by side, now and then another transition between
    auto list = [&](const std::vector<Arcs>& run) {
        // Each inserted transition leaves others, so it enters the net once; what remains is added
        // after both runs.
        for (const Arcs& a : run) {
            if (!others.empty() && below(4) == 0) {
                int i = below(int(others.size()));
                net.add(others[i]);
                others.erase(others.begin() + i);
            }
            net.add(a);
        }
    };
    list(starts);
    list(ends);
    for (const Arcs& a : others)
        net.add(a);
    return net;
}

// Processes go round rings of 3 or 4 places, one token each, and their steps test flags without
// changing them.
ExplicitNet flagNet(unsigned seed) {
    std::mt19937 rng(seed);
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    int toggled = 1 + below(2), processes = 3 + below(2);
    // the flags first: toggled ones with their off places, then the one
    // that stays as it is
    int flags = 2 * toggled + 1;
    ExplicitNet net;
    net.places = flags;
    net.initial = below(2) == 0 ? Marking(1) << (flags - 1) : 0;
    std::vector<Arcs> steps;
    for (int f = 0; f < toggled; ++f) {
        // Flag 1 has its on place at bit 2 and its off place at bit 3.
        Marking on = Marking(1) << 2 * f, off = on << 1;
        net.initial |= below(2) == 0 ? on : off;
        // The initial marking is already chosen, so the off place may hold a token that no step
        // then touches.
        if (below(2) == 0)
            off = 0;            // turned off and on from nothing: free
        steps.push_back({on, off});
        steps.push_back({off, on});
    }
    for (int p = 0; p < processes; ++p) {
        int first = net.places, length = 3 + below(2);
        net.places += length;
        net.initial |= Marking(1) << first;
        for (int i = 0; i < length; ++i) {
            Marking read = 0;
            for (int f = 0; f < toggled; ++f)
                if (below(4) != 0)
                    read |= Marking(1) << 2 * f;
            if (below(3) == 0)
                read |= Marking(1) << (flags - 1);
            Marking from = Marking(1) << (first + i);
            // The last place leads back to the first: with length 3, step 2 goes to first + 0.
            Marking to = Marking(1) << (first + (i + 1) % length);
            steps.push_back({from | read, to | read});
        }
    }
    for (const Arcs& a : steps)
        net.add(a);
    return net;
}
