// order.cc: the static variable order. Takes the model's places (their
// marked flags) and transitions; leaves the Order. Assumes every list entry
// is a place of the net.
//
// The order follows the flow of tokens: the lowest marked place not yet
// taken, then waves of the places that a transition can mark once all its
// input places are taken, each wave in ascending place number; the places
// no flow reaches fill the last positions in ascending number.

#include <algorithm>
#include <cassert>

#include "order.h"

// ww(q) = 2 if some transition with q in post has all of pre in flow, else 1
int ww(const Model& model, const std::vector<int>& flow, int q) {
    for (const transition& tr : model.transitions) {
        if (std::find(tr.post.begin(), tr.post.end(), q) == tr.post.end())
            continue;
        bool all = true;
        for (int r : tr.pre) {
            bool found = false;
            for (std::size_t j = 0; j < flow.size() && flow[j] != -1; ++j)
                if (flow[j] == r) {
                    found = true;
                    break;
                }
            if (!found) {
                all = false;
                break;
            }
        }
        if (all)
            return 2;
    }
    return 1;
}

// The lowest place of weight 2, or -1.
int Max(const Model& model, const std::vector<int>& weight) {
    for (int q = 0; q < model.placeCount() && q < int(weight.size()); ++q)
        if (weight[q] == 2)
            return q;
    return -1;
}

namespace {

// The order's bookkeeping: rather than weighing every place after every
// wave, count for each transition how many of its input places are still
// untaken; when that reaches 0, its output places weigh 2 from the next
// weighing on, and they stay so until taken.
struct Flow {
    Flow(const Model& m, Order& o) : model(m), order(o) {}

    const Model& model;
    Order& order;
    int taken = 0;                          // positions given out
    std::vector<int> missing;               // per transition
    std::vector<int> consumerStart, consumers;  // transitions by input place
    std::vector<char> placed, queued;
    std::vector<int> pending;               // weight 2 at the next weighing

    void enable(int tr) {
        for (int q : model.transitions[tr].post)
            if (!placed[q] && !queued[q]) {
                queued[q] = 1;
                pending.push_back(q);
            }
    }

    void take(int q) {
        placed[q] = 1;
        order.flow[taken] = q;
        order.level[q] = taken;
        ++taken;
        for (int i = consumerStart[q]; i < consumerStart[q + 1]; ++i)
            if (--missing[consumers[i]] == 0)
                enable(consumers[i]);
    }
};

}  // namespace

Order staticOrder(const Model& model) {
    const int n = model.placeCount();
    const int transitions = model.transitionCount();
    Order order;
    order.flow.assign(n + 1, -1);
    order.level.assign(n, 0);
    if (n == 0)
        return order;

    Flow f(model, order);
    f.placed.assign(n, 0);
    f.queued.assign(n, 0);
    f.missing.assign(transitions, 0);
    // each input place counts once, however often it is listed
    std::vector<std::vector<int>> distinctPre(transitions);
    std::vector<int> count(n + 1, 0);
    for (int i = 0; i < transitions; ++i) {
        std::vector<int>& pre = distinctPre[i];
        pre = model.transitions[i].pre;
        std::sort(pre.begin(), pre.end());
        pre.erase(std::unique(pre.begin(), pre.end()), pre.end());
        f.missing[i] = int(pre.size());
        for (int q : pre) {
            assert(q >= 0 && q < n);        // the reader checked the arcs
            ++count[q + 1];
        }
    }
    f.consumerStart.assign(n + 1, 0);
    for (int q = 0; q < n; ++q)
        f.consumerStart[q + 1] = f.consumerStart[q] + count[q + 1];
    f.consumers.resize(f.consumerStart[n]);
    std::vector<int> fill(f.consumerStart.begin(), f.consumerStart.end() - 1);
    for (int i = 0; i < transitions; ++i)
        for (int q : distinctPre[i])
            f.consumers[fill[q]++] = i;

    // transitions without input places feed from the first weighing on
    for (int i = 0; i < transitions; ++i)
        if (f.missing[i] == 0)
            f.enable(i);

    int marked = 0;
    while (f.taken < n) {
        // marked-place step: the lowest marked place not taken
        while (marked < n &&
               (!model.places[marked].marked || f.placed[marked]))
            ++marked;
        if (marked == n)
            break;
        f.take(marked);
        // waves: the places of weight 2 at the last weighing, ascending
        for (;;) {
            std::vector<int> wave;
            wave.swap(f.pending);
            wave.erase(std::remove_if(wave.begin(), wave.end(),
                                      [&](int q) { return f.placed[q]; }),
                       wave.end());
            if (wave.empty())
                break;
            std::sort(wave.begin(), wave.end());
            for (int q : wave)
                f.take(q);
        }
    }

    // fill step: what no flow reached, in ascending place number
    for (int q = 0; q < n; ++q)
        if (!f.placed[q])
            order.level[q] = f.taken++;
    return order;
}
