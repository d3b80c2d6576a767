// sat.cc: the CTL evaluator shared by both checkers. Takes a formula root
// and the final reach; every result lies within reach. The knowledge
// operators of ctlkcheck come in through a KnowledgeRule.
//
// Paths, successors and deadlocks are those of preImg:
//   EX(Z) = preImg(Z)
//   AX(Z) = EX(Z) minus EX(reach minus Z)
//   dead  = reach minus EX(reach)

#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "engine.h"

namespace {

bool twoChars(const std::string& s, char a, char b) {
    return s.size() == 2 && s[0] == a && s[1] == b;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

// The tests of the dispatch in their order; the first that holds decides.
Op classify(const formula* f, bool knowledge) {
    const std::string& s = f->op;
    if (s == "true")
        return Op::True;
    // a 'p' node with both children goes on with the later tests
    if (!s.empty() && s[0] == 'p' && !(f->left && f->right))
        return Op::Prop;
    if (s == "not")
        return Op::Not;
    if (s == "and")
        return Op::And;
    if (s == "AND")
        return Op::AndChain;
    if (twoChars(s, 'E', 'X'))
        return Op::EX;
    if (twoChars(s, 'E', 'G'))
        return Op::EG;
    if (twoChars(s, 'E', 'U'))
        return Op::EU;
    if (knowledge) {
        if (!s.empty() && s[0] == 'K')
            return Op::K;
        if (startsWith(s, "EA"))
            return Op::EA;
        if (startsWith(s, "DA"))
            return Op::DA;
        if (startsWith(s, "CA"))
            return Op::CA;
    }
    if (s == "DeadL")
        return Op::DeadL;
    if (twoChars(s, 'o', 'r'))
        return Op::Or;
    if (s == "Rarrow")
        return Op::Rarrow;
    if (twoChars(s, 'A', 'X'))
        return Op::AX;
    if (twoChars(s, 'E', 'F'))
        return Op::EF;
    if (twoChars(s, 'A', 'F'))
        return Op::AF;
    if (twoChars(s, 'A', 'U'))
        return Op::AU;
    return Op::AG;
}

namespace {

KnowledgeRule know = nullptr;
std::unordered_map<const formula*, BDD> memo;   // values of this formula

BDD EX(const BDD& Z) { return preImg(Z); }

BDD AX(const BDD& Z) { return EX(Z) - EX(reach - Z); }

// The deadlocks of this reach, computed once however many EG and DeadL
// nodes ask for them.
BDD dead() {
    static BDD of, deadlocks;
    if (of != reach) {
        of = reach;
        deadlocks = reach - EX(reach);
    }
    return deadlocks;
}

// Z = least fixpoint of Z = R union (EX(Z) intersect L); L lies within
// reach, as every result does.
BDD leastEX(const BDD& R, const BDD& L) { return backReach(R, L); }

// Z = least fixpoint of Z = R union (AX(Z) intersect L)
BDD leastAX(const BDD& R, const BDD& L) {
    BDD Z = R;
    BDD Y = false_0;
    while (Y != Z) {                            // done?
        Y = Z;
        Z = Y + (AX(Y) * L);
    }
    return Z;
}

// EG R: some path stays within R for ever, or up to a deadlock in R.
BDD EG(const BDD& R) {
    BDD T1 = R;                                 // infinite part
    BDD Y = reach;
    while (T1 != Y) {
        Y = T1;
        T1 = EX(Y) * R;
    }
    BDD T2 = leastEX(R * dead(), R);            // deadlock part
    return T1 + T2;
}

// AG R: every path, infinite or ending in a deadlock, stays within R.
BDD AG(const BDD& R) { return reach - leastEX(reach - R, reach); }

// A chain: the node, then the nodes reached through one link.
std::vector<const formula*> chain(const formula* f, bool viaRight) {
    std::vector<const formula*> nodes;
    for (; f; f = viaRight ? f->right : f->left)
        nodes.push_back(f);
    return nodes;
}

// Propositions: a single place name, a conjunction chain through right
// links or a disjunction chain through left links. Place names are
// compared in ascending place number; the first match decides a single
// name, every match counts in a chain.
BDD proposition(const formula* f) {
    if (!f->left && !f->right) {
        for (int q = 0; q < xyp_num; ++q)
            if (p[q].name == f->op)
                return reach * x[SS[q]];
        return false_0;
    }
    bool conj = f->right != nullptr;
    std::unordered_set<std::string> names;
    for (const formula* n : chain(f, conj))
        names.insert(n->op);
    BDD c = conj ? true_1 : false_0;
    for (int q = 0; q < xyp_num; ++q) {
        if (!names.count(p[q].name))
            continue;
        if (conj)
            c *= x[SS[q]];
        else
            c += x[SS[q]];
    }
    if (conj && c == true_1)                    // no name matched
        return false_0;
    return reach * c;
}

// AND: the left operands of the right chain, until the conjunction is empty.
BDD andChain(const formula* f) {
    BDD c = true_1;
    for (const formula* n : chain(f, true)) {
        if (c.IsZero())
            break;
        c *= Sat(n->left);
    }
    return c;
}

BDD evaluate(const formula* f) {
    Op op = classify(f, know != nullptr);
    switch (op) {
    case Op::True:
        return reach;
    case Op::Prop:
        return proposition(f);
    case Op::AndChain:
        return andChain(f);
    case Op::DeadL:
        return dead();
    case Op::K:
    case Op::EA:
    case Op::DA:
    case Op::CA:
        return know(op, f);
    default:
        break;
    }
    BDD R = Sat(f->right);                      // right before left
    switch (op) {
    case Op::Not:
        return reach - R;
    case Op::EX:
        return EX(R);
    case Op::AX:
        return AX(R);
    case Op::EG:
        return EG(R);
    case Op::EF:
        return leastEX(R, reach);
    case Op::AF:
        return leastAX(R, reach);
    case Op::AG:
        return AG(R);
    default:
        break;
    }
    BDD L = Sat(f->left);
    switch (op) {
    case Op::And:
        return L * R;
    case Op::Or:
        return L + R;
    case Op::Rarrow:
        return (reach - L) + R;
    case Op::EU:
        return leastEX(R, L);
    case Op::AU:
        return leastAX(R, L);
    default:
        return false_0;     // every operator is handled above
    }
}

}  // namespace

BDD Sat(const formula* f) {
    auto found = memo.find(f);
    if (found != memo.end())
        return found->second;
    BDD value = evaluate(f);
    memo.emplace(f, value);
    return value;
}

BDD satFormula(const formula* root, KnowledgeRule rule) {
    know = rule;
    memo.clear();
    BDD result = Sat(root);
    memo.clear();
    return result;
}
