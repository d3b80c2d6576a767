// image.h: successors and predecessors of sets of markings under the
// firing rule: a transition fires in every marking in which all its input
// places are marked, and an output place that holds a token keeps one.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "encode.h"

// The predecessors of M through one transition, unit or group, before the
// cut to reach: { m : pre marked, post minus pre empty, and firing ends in
// M }.
BDD preTerm(const BDD& M, const Firing& f);

// G restricted to x[v] = value, for a level v at or above the top of G.
BDD part(const BDD& G, int v, bool value);

// img(M, t) = { (m minus pre t) union post t : m in M, pre t subset of m }
BDD img(const Encoding& e, const BDD& M, int t);
// Img(M) = union over all transitions of img(M, t)
BDD Img(const Encoding& e, const BDD& M);

// The same union as Img, taken as preImg takes its terms: by units and
// groups, each in the parts of the set below its places.
BDD splitImg(const Encoding& e, const BDD& M);

// Whether Img(M) lies within R, found without making Img(M) when some image
// leaves R early.
bool imagesWithin(const Encoding& e, const BDD& M, const BDD& R);

// F after the images of every transition in file order, each taken from F
// as enlarged by those before it (chained): one pass of reachability.
BDD chainedImages(const Encoding& e, const BDD& F);

// preImg(M) = { m in reach : some t with pre subset of m, (post minus pre)
//               disjoint from m, and (m minus pre) union post in M }
BDD preImg(const Encoding& e, const BDD& reach, const BDD& M);

// Sets within the final reach. A predecessor of a reachable marking is
// reachable, and so is every successor: where only the markings of reach
// count, a set may stand for any function that agrees with it there, and
// the smallest such function is often far smaller than the set (a set of
// the markings of reach that mark three places, 140,000 nodes, is the
// cube of the three places, 3 nodes, on reach).
//
// The terms of a simpler function run over every marking, reachable or
// not. Where they keep close to reach they cost a fraction of the set's
// own (Dekker-PT-015: 5 to 6 nodes made per node of the set, where the
// set's own terms take several times more); where they do not, they can
// grow without end (BART-PT-002: a 22-node function whose terms passed a
// million nodes for a set of 1,419).
//
// The members of a group are alternatives that reach keeps apart (one
// writer holds every lock at a time); off reach, the union of their terms
// doubles with each member (RwMutex-PT-r0020w0010: a union of two groups'
// terms made 75 million nodes in one package operation, past any limit on
// the work between operations). So the groups' terms are the set's own.
const int SIMPLER = 8;
const int WORK_PER_NODE = 16;
const int DENSE_REACH = 1024;
struct Simpler {
    // a function stands for a set when it has fewer than 1/ratio of the
    // set's nodes
    int ratio = SIMPLER;
    // and its terms are given up once the package has made this many
    // nodes per node of the set
    int work = WORK_PER_NODE;
    // off (unless a run's rule says otherwise): no function stands for a
    // set, and preImg takes the set's own terms
    bool on = false;
};

// The rule of a run: on where reach has at least DENSE_REACH nodes per
// place. Over a thin reach, terms off reach spread far wider than on it
// (BART-PT-002, 4 nodes per place; RwMutex-PT-r0010w0500, 225: an attempt
// took 5 s where the set's own terms take 0.3 s); over a dense one they
// keep close to it (Dekker-PT-015, 5,460).
Simpler simplerRule(const BDD& reach);

// A function agreeing with M on reach that is simpler by the rule; none
// otherwise. (The tests take ratios 0 and 1 on any reach, where nearly
// every set finds one, and no work, where every attempt is given up.)
std::optional<BDD> simpler(const BDD& M, const BDD& reach, Simpler rule);

// preImg(within, M) for within inside reach: the same set, through the
// terms of a simpler function for M where there is one and its terms keep
// within their work, else through M's own.
BDD preImg(const Encoding& e, const BDD& within, const BDD& M,
           const BDD& reach, Simpler rule = {});
// The same, where a simpler function serves; none where it does not.
std::optional<BDD> preImgBySimpler(const Encoding& e, const BDD& within,
                                   const BDD& M, const BDD& reach,
                                   Simpler rule = {});

// preImg within reach for sets asked again (an AU whose answer is its
// target R, then an AF of R, asks the predecessors of R twice; EX asks
// those of reach that the deadlocks asked before): the terms of the last
// KEPT_SETS sets, before their cut, are kept. The same sets as preImg.
const int KEPT_SETS = 2;
class PreImageMemo {
public:
    PreImageMemo(const Encoding& e, const BDD& reach, Simpler rule);
    ~PreImageMemo();
    PreImageMemo(const PreImageMemo&) = delete;
    PreImageMemo& operator=(const PreImageMemo&) = delete;

    // preImg(e, within, M, reach, rule), within inside reach
    BDD operator()(const BDD& within, const BDD& M);
    // preImgBySimpler(e, within, M, reach, rule), or the same set where
    // M's terms are kept
    std::optional<BDD> bySimpler(const BDD& within, const BDD& M);

private:
    struct Entry;
    Entry& entryOf(const BDD& M);

    const Encoding& enc;
    const BDD& reachable;
    Simpler simplerRule;
    std::vector<Entry> entries;         // the latest last
};

// preImg within reach for the steps of a fixpoint, whose sets share most
// of their diagrams: the terms of a part of a set met in the call before
// are not taken again. The same sets as preImg; entries that the last two
// calls did not use go.
class PreImages {
public:
    PreImages(const Encoding& e, const BDD& reach, Simpler rule = {});
    ~PreImages();
    PreImages(const PreImages&) = delete;
    PreImages& operator=(const PreImages&) = delete;

    // preImg(within, M), within inside reach
    BDD operator()(const BDD& within, const BDD& M);

private:
    struct Terms;
    const Encoding& enc;
    const BDD& reachable;
    Simpler simplerRule;
    std::unique_ptr<Terms> terms;
};

// backReach(R, L) = least Z with Z = R union (preImg(Z) intersect L), for
// L within reach.
BDD backReach(const Encoding& e, const BDD& R, const BDD& L);
