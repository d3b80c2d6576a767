// image.h: successors and predecessors of sets of markings under the
// firing rule: a transition fires in every marking in which all its input
// places are marked, and an output place that holds a token keeps one.
#pragma once

#include <memory>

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

// preImg for the steps of a fixpoint, whose sets share most of their
// diagrams: the terms of a part of a set met in the call before are not
// taken again. The same sets as preImg; entries that the last two calls
// did not use go.
class PreImages {
public:
    explicit PreImages(const Encoding& e);
    ~PreImages();
    PreImages(const PreImages&) = delete;
    PreImages& operator=(const PreImages&) = delete;

    // preImg(reach, M)
    BDD operator()(const BDD& reach, const BDD& M);

private:
    struct Terms;
    const Encoding& enc;
    std::unique_ptr<Terms> terms;
};

// backReach(R, L) = least Z with Z = R union (preImg(Z) intersect L), for
// L within reach.
BDD backReach(const Encoding& e, const BDD& R, const BDD& L);
