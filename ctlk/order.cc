// order.cc: the static variable order. Takes p (marked flags), t, t_num and
// xyp_num; leaves SS (place -> level), S (places taken by flows, ended by
// -1) and k. Assumes every list entry is a place of the net.
//
// The order follows the flow of tokens: the lowest marked place not yet
// taken, then waves of the places that a transition can mark once all its
// input places are taken, each wave in ascending place number; the places
// no flow reaches fill the last positions in ascending number.

#include <algorithm>
#include <climits>

#include "engine.h"

std::vector<int> S;
std::vector<int> SS;
int k = 0;

// ww(q) = 2 if some transition with q in post has all of pre in S, else 1
int ww(int q) {
    for (int i = 0; i < t_num; ++i) {
        const transition& tr = t[i];
        if (std::find(tr.post.begin(), tr.post.end(), q) == tr.post.end())
            continue;
        bool all = true;
        for (int r : tr.pre) {
            bool found = false;
            for (std::size_t j = 0; j < S.size() && S[j] != -1; ++j)
                if (S[j] == r) {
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
int Max(const std::vector<int>& weight) {
    for (int q = 0; q < xyp_num && q < int(weight.size()); ++q)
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
    std::vector<int> missing;               // per transition
    std::vector<int> consumerStart, consumers;  // transitions by input place
    std::vector<char> taken, queued;
    std::vector<int> pending;               // weight 2 at the next weighing

    void enable(int tr) {
        for (int q : t[tr].post)
            if (q >= 0 && q < xyp_num && !taken[q] && !queued[q]) {
                queued[q] = 1;
                pending.push_back(q);
            }
    }

    void take(int q) {
        taken[q] = 1;
        S[k] = q;
        SS[q] = k;
        ++k;
        for (int i = consumerStart[q]; i < consumerStart[q + 1]; ++i)
            if (--missing[consumers[i]] == 0)
                enable(consumers[i]);
    }
};

}  // namespace

void staticOrder() {
    const int n = xyp_num;
    k = 0;
    S.assign(std::max(n, 0) + 1, -1);
    SS.assign(std::max(n, 0), 0);
    if (n <= 0)
        return;

    Flow f;
    f.taken.assign(n, 0);
    f.queued.assign(n, 0);
    f.missing.assign(t_num, 0);
    // each input place counts once, however often it is listed
    std::vector<std::vector<int>> distinctPre(t_num);
    std::vector<int> count(n + 1, 0);
    for (int i = 0; i < t_num; ++i) {
        std::vector<int>& pre = distinctPre[i];
        pre = t[i].pre;
        std::sort(pre.begin(), pre.end());
        pre.erase(std::unique(pre.begin(), pre.end()), pre.end());
        bool valid = true;
        for (int q : pre)
            valid = valid && q >= 0 && q < n;
        if (!valid) {
            f.missing[i] = INT_MAX;         // never all taken
            pre.clear();
            continue;
        }
        f.missing[i] = int(pre.size());
        for (int q : pre)
            ++count[q + 1];
    }
    f.consumerStart.assign(n + 1, 0);
    for (int q = 0; q < n; ++q)
        f.consumerStart[q + 1] = f.consumerStart[q] + count[q + 1];
    f.consumers.resize(f.consumerStart[n]);
    std::vector<int> fill(f.consumerStart.begin(), f.consumerStart.end() - 1);
    for (int i = 0; i < t_num; ++i)
        for (int q : distinctPre[i])
            f.consumers[fill[q]++] = i;

    // transitions without input places feed from the first weighing on
    for (int i = 0; i < t_num; ++i)
        if (f.missing[i] == 0)
            f.enable(i);

    int marked = 0;
    while (k < n) {
        // marked-place step: the lowest marked place not taken
        while (marked < n && (!p[marked].marked || f.taken[marked]))
            ++marked;
        if (marked == n)
            break;
        f.take(marked);
        // waves: the places of weight 2 at the last weighing, ascending
        for (;;) {
            std::vector<int> wave;
            wave.swap(f.pending);
            wave.erase(std::remove_if(wave.begin(), wave.end(),
                                      [&](int q) { return f.taken[q]; }),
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
        if (!f.taken[q])
            SS[q] = k++;
}
