// ops.cc: the dispatch order of the node texts. Takes one node; a text
// that no test names is the always-globally operator.

#include "ops.h"

#include <cstring>
#include <string>
#include <unordered_set>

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

std::vector<const formula*> chain(const formula* f, bool viaRight) {
    std::vector<const formula*> nodes;
    for (; f; f = viaRight ? f->right : f->left)
        nodes.push_back(f);
    return nodes;
}

Proposition propositionOf(const Model& model, const formula* f) {
    const std::vector<place>& p = model.places;
    Proposition out;
    if (!f->left && !f->right) {
        for (int q = 0; q < model.placeCount(); ++q)
            if (p[q].name == f->op) {
                out.places.push_back(q);
                break;
            }
        return out;
    }
    out.conj = f->right != nullptr;
    std::unordered_set<std::string> names;
    for (const formula* n : chain(f, out.conj))
        names.insert(n->op);
    for (int q = 0; q < model.placeCount(); ++q)
        if (names.count(p[q].name))
            out.places.push_back(q);
    return out;
}
