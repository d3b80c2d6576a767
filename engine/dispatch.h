// dispatch.h: what each operator of a formula node stands for, written once
// for the two evaluators: sat.h (sets as diagrams) and marksat.h (sets of
// markings one by one). Every set lies within reach.
#pragma once

#include <vector>

#include "model.h"
#include "ops.h"

// An evaluator E gives its set type E::Set (with *, +, -, == and IsZero)
// and, each a set within reach:
//   reach()            the reachable markings
//   Sat(f)             the value of node f, each node evaluated once
//   proposition(f)     the markings of reach that a proposition holds in
//   dead()             reach minus EX(reach)
//   EX(Z), AX(Z)       AX(Z) = EX(Z) minus EX(reach minus Z)
//   EG(R)              greatest W with W = R intersect (dead union EX(W))
//   leastEX(R, L)      least Z with Z = R union (EX(Z) intersect L)
//   leastAX(R, L)      least Z with Z = R union (AX(Z) intersect L)
//   knowledge(op, f)   K, EA, DA and CA, where knows() says it has them
template <class E>
typename E::Set dispatch(E& ev, const formula* f) {
    using Set = typename E::Set;
    Op op = classify(f, ev.knows());
    switch (op) {
    case Op::True:
        return ev.reach();
    case Op::Prop:
        return ev.proposition(f);
    case Op::AndChain: {        // the left operands of the right chain
        std::vector<const formula*> links = chain(f, true);
        Set c = ev.Sat(links[0]->left);
        for (std::size_t i = 1; i < links.size() && !c.IsZero(); ++i)
            c = c * ev.Sat(links[i]->left);
        return c;
    }
    case Op::DeadL:
        return ev.dead();
    case Op::K:
    case Op::EA:
    case Op::DA:
    case Op::CA:
        return ev.knowledge(op, f);
    default:
        break;
    }
    Set R = ev.Sat(f->right);                   // right before left
    switch (op) {
    case Op::Not:
        return ev.reach() - R;
    case Op::EX:
        return ev.EX(R);
    case Op::AX:
        return ev.AX(R);
    case Op::EG:
        return ev.EG(R);
    case Op::EF:
        return ev.leastEX(R, ev.reach());
    case Op::AF:
        return ev.leastAX(R, ev.reach());
    case Op::AG:                // no path reaches the outside of R
        return ev.reach() - ev.leastEX(ev.reach() - R, ev.reach());
    default:
        break;
    }
    // A binary operator whose right operand alone gives its set, R itself:
    // nothing and-ed with L or nothing to reach (an until with no target),
    // or every marking of reach or-ed with L or reached (any until within
    // reach). The left operand is not evaluated.
    bool until = op == Op::EU || op == Op::AU;
    if ((op == Op::And || until) && R.IsZero())
        return R;
    if ((until || op == Op::Or || op == Op::Rarrow) && R == ev.reach())
        return R;
    Set L = ev.Sat(f->left);
    switch (op) {
    case Op::And:
        return L * R;
    case Op::Or:
        return L + R;
    case Op::Rarrow:
        return (ev.reach() - L) + R;
    case Op::EU:
        return ev.leastEX(R, L);
    default:                    // every other operator is handled above
        return ev.leastAX(R, L);
    }
}
