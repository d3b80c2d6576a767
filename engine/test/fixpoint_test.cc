// The evaluator's fast fixpoints against the plain loops they replace, on
// small random nets with deadlocks, self-loops and empty pre or post
// lists, for sets of every kind: empty, one marking, random ones, a place,
// the deadlocks, all of reach.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixpoints.h"
#include "fixture.h"
#include "image.h"
#include "markings.h"

namespace {

// A token-net text of n places and some transitions: most move a token
// along the places (with a second input or output now and then), some
// have any arcs at all, empty lists and self-loops among them.
std::string randomNet(unsigned seed) {
    std::mt19937 rng(seed);
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    ExplicitNet net;
    int n = net.places = 3 + below(8);
    int count = 1 + below(2 * n);
    for (int i = 0; i < count; ++i) {
        Arcs a;
        int q = below(n);
        switch (below(5)) {
        case 0:                                 // any arcs, even none
            for (int j = below(3); j > 0; --j)
                a.pre |= 1u << below(n);
            for (int j = below(3); j > 0; --j)
                a.post |= 1u << below(n);
            break;
        case 1:                                 // a self-loop
            a.pre = 1u << q | (below(2) ? 1u << below(n) : 0);
            a.post = a.pre;
            break;
        default:                                // along the places
            a.pre = 1u << q;
            a.post = 1u << (q + 1) % n;
            if (below(4) == 0)
                a.pre |= 1u << below(n);
            if (below(4) == 0)
                a.post |= 1u << below(n);
        }
        net.add(a);
    }
    for (int q = 0; q < n; ++q)
        if (below(3) == 0 || q == 0)
            net.initial |= 1u << q;
    return net.text();
}

// A larger net whose transitions mostly move a token one place on and are
// listed along the flow: long runs of transitions below a level, which the
// images take into the parts of a set (as in split_test.cc).
std::string flowNet(unsigned seed) {
    std::mt19937 rng(seed);
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    int n = 14 + below(5);
    std::vector<std::pair<int, std::string>> rows;
    for (int i = 16 + below(16); i > 0; --i) {
        int q = below(n - 1);
        std::string pre = std::to_string(q), post = std::to_string(q + 1);
        if (below(5) == 0)
            post += "," + std::to_string(below(n));
        if (below(5) == 0 && q > 0)
            pre += "," + std::to_string(q - 1);
        if (below(8) == 0)
            post = pre;                         // a self-loop
        rows.push_back({q, pre + ". " + post + "."});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const std::pair<int, std::string>& a,
                        const std::pair<int, std::string>& b) {
                         return a.first < b.first;
                     });
    std::ostringstream text;
    text << "flow net postset\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text << "t" << i << " " << rows[i].second << "\n";
    text << "@\nplaces tokens\n";
    for (int q = 0; q < n; ++q)
        text << q << " p" << q << " " << (q == 0 || below(4) == 0) << "\n";
    text << "@\n";
    return text.str();
}

// Small nets of any arcs at even seeds, larger flow nets at odd ones, and
// at every fourth lock nets (wide transitions in groups) instead, and at
// every eighth flag nets (units that read flags far above the rest).
std::string netOf(int seed) {
    if (seed % 4 == 3)
        return lockNet(unsigned(seed)).text();
    if (seed % 8 == 5)
        return flagNet(unsigned(seed)).text();
    return seed % 2 ? flowNet(unsigned(seed)) : randomNet(unsigned(seed));
}

Markings someOf(const Markings& M, std::mt19937& rng, int oneIn) {
    Markings out;
    for (Marking m : M)
        if (rng() % unsigned(oneIn) == 0)
            out.insert(m);
    return out;
}

// The sets each fixpoint is tried on.
std::vector<BDD> setsOf(Net& net, const BDD& dead, std::mt19937& rng) {
    Markings reached = ExplicitNet::of(net.model()).reachable();
    const BDD& reach = net.reach();
    BDD place = reach * net.enc().placeVar(int(rng() % 3));
    return {dd::bddZero(),
            reach,
            net.setOf({*reached.begin()}),
            net.setOf(someOf(reached, rng, 2)),
            net.setOf(someOf(reached, rng, 4)),
            reach - net.setOf(someOf(reached, rng, 5)),
            place,
            reach - place,
            dead,
            reach - dead};
}

const int NETS = 150;

// reach minus EX(reach)
BDD deadlocksOf(const Net& net) {
    return net.reach() - preImg(net.enc(), net.reach(), net.reach());
}

// The rules for simpler functions on reach that the tests take: none;
// any smaller function within the program's work; any function at all;
// and any function with no work, so that every attempt is given up (and a
// chained pass takes its wide transitions again).
const Simpler RULES[] = {
    {SIMPLER, WORK_PER_NODE, false}, {1, WORK_PER_NODE, true},
    {0, 1 << 20, true}, {0, 0, true}};

TEST(Fixpoints, EqualThePlainLoops) {
    std::mt19937 rng(11);
    for (int seed = 0; seed < NETS; ++seed) {
        SCOPED_TRACE("net " + std::to_string(seed));
        Net net(netOf(seed));
        const Encoding& e = net.enc();
        const BDD& reach = net.reach();
        BDD dead = deadlocksOf(net);
        const Simpler rule = RULES[seed % 4];
        Space s{e, reach, dead, rule};
        std::vector<BDD> sets = setsOf(net, dead, rng);
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const BDD& B = sets[i];
            SCOPED_TRACE("set " + std::to_string(i));
            BDD plain = plainEGInfinite(s, B);
            EXPECT_TRUE(egInfinite(s, B) == plain);
            EXPECT_TRUE(egInfinite(s, B, 0) == plain);          // by change
            EXPECT_TRUE(egInfinite(s, B, 1 << 20) == plain);    // whole
            for (std::size_t j = 0; j < sets.size(); ++j) {
                const BDD& L = sets[j];
                SCOPED_TRACE("constraint " + std::to_string(j));
                EXPECT_TRUE(saturateEU(s, B, L) == backReach(e, B, L));
                BDD M = L - B;
                EXPECT_TRUE(dualLeastAX(s, B, L, plainEGInfinite(s, M)) ==
                            plainLeastAX(s, B, L));
            }
        }
    }
}

// One PreImages object through a run of sets, some sharing their parts
// (the steps of a greatest fixpoint), some not: each call as preImg.
TEST(Fixpoints, PreImagesEqualPreImg) {
    std::mt19937 rng(3);
    for (int seed = 0; seed < NETS; ++seed) {
        SCOPED_TRACE("net " + std::to_string(seed));
        Net net(netOf(seed));
        const Encoding& e = net.enc();
        const BDD& reach = net.reach();
        BDD dead = deadlocksOf(net);
        PreImages pre(e, reach, RULES[seed % 4]);
        std::vector<BDD> sets = setsOf(net, dead, rng);
        for (const BDD& B : sets) {
            EXPECT_TRUE(pre(reach, B) == preImg(e, reach, B));
            for (BDD W = B;;) {                 // W, B and EX(W), ...
                BDD next = pre(reach, W) * B;
                EXPECT_TRUE(next == preImg(e, reach, W) * B);
                if (next == W)
                    break;
                W = next;
            }
        }
    }
}

// preImg by simpler functions on reach, under each rule, against the
// plain preImg: for sets within reach, and for functions that hold
// unreachable markings too (only their markings of reach count), within
// reach and within a part of it.
TEST(Fixpoints, PreImgBySimplerFunctions) {
    std::mt19937 rng(5);
    for (int seed = 0; seed < NETS; ++seed) {
        SCOPED_TRACE("net " + std::to_string(seed));
        Net net(netOf(seed));
        const Encoding& e = net.enc();
        const BDD& reach = net.reach();
        std::vector<BDD> sets = setsOf(net, deadlocksOf(net), rng);
        BDD place = e.placeVar(int(rng() % 3));
        sets.push_back(place);
        sets.push_back(!place);
        sets.push_back(!reach + sets[3]);
        // one memo per rule, asked for every set twice (the second time
        // from its terms, or those of a later set where the first went)
        std::vector<std::unique_ptr<PreImageMemo>> memos;
        for (const Simpler& rule : RULES)
            memos.push_back(std::make_unique<PreImageMemo>(e, reach, rule));
        for (std::size_t i = 0; i < sets.size(); ++i) {
            SCOPED_TRACE("set " + std::to_string(i));
            const BDD& M = sets[i];
            for (const BDD& within :
                 {reach, reach - sets[4], dd::bddZero(), reach}) {
                BDD plain = preImg(e, within, M);
                for (std::size_t r = 0; r < std::size(RULES); ++r) {
                    const Simpler& rule = RULES[r];
                    EXPECT_TRUE(preImg(e, within, M, reach, rule) == plain);
                    std::optional<BDD> found =
                        preImgBySimpler(e, within, M, reach, rule);
                    EXPECT_TRUE(!found || *found == plain);
                    PreImageMemo& memo = *memos[r];
                    found = memo.bySimpler(within, M);
                    EXPECT_TRUE(!found || *found == plain);
                    EXPECT_TRUE(memo(within, M) == plain);
                    EXPECT_TRUE(memo(within, sets[0]) ==
                                preImg(e, within, sets[0]));
                }
            }
        }
    }
}

// The evaluator's temporal operators, through formulas (three to a file),
// against the plain loops and the definitions of AX and EX, on the sets of
// two places: A (a marked) and B (b marked).
TEST(Fixpoints, EvaluatorEqualsThePlainLoops) {
    for (int seed = 0; seed < NETS; ++seed) {
        SCOPED_TRACE("net " + std::to_string(seed));
        std::string text = netOf(seed);
        int places = Net(text).model().placeCount();
        int a = seed % places, b = (seed / 2 + 1) % places;
        std::string pa = " p" + std::to_string(a) + " 0 0",
                    pb = " p" + std::to_string(b) + " 0 0";
        auto three = [&](const std::string& f1, const std::string& f2,
                         const std::string& f3) {
            return text + "F latter_formula\n" + f1 + "\n#\n" +
                   "F latter_formula\n" + f2 + "\n#\n" +
                   "F latter_formula\n" + f3 + "\n@\n";
        };
        const std::string groups[3][3] = {
            {"1" + pa + " 2" + pb + " 3 AU 1 2", "1" + pb + " 2 AF 0 1",
             "1" + pa + " 2 not 0 1 3" + pb + " 4 AU 2 3"},
            {"1" + pa + " 2 EG 0 1", "1" + pb + " 2 EF 0 1",
             "1" + pb + " 2 AG 0 1"},
            {"1" + pa + " 2 AX 0 1", "1" + pb + " 2 not 0 1 3 AX 0 2",
             "1" + pa + " 2 EX 0 1"}};
        for (int group = 0; group < 3; ++group) {       // one run at a time
            const std::string* g = groups[group];
            Net net(three(g[0], g[1], g[2]));
            const Encoding& e = net.enc();
            const BDD& reach = net.reach();
            BDD dead = deadlocksOf(net);
            Space s{e, reach, dead};
            BDD A = reach * e.placeVar(a), B = reach * e.placeVar(b);
            if (group == 0) {
                EXPECT_TRUE(net.sat(0) == plainLeastAX(s, B, A));
                EXPECT_TRUE(net.sat(1) == plainLeastAX(s, B, reach));
                EXPECT_TRUE(net.sat(2) == plainLeastAX(s, B, reach - A));
            } else if (group == 1) {
                EXPECT_TRUE(net.sat(0) ==
                            plainEGInfinite(s, A) + backReach(e, A * dead, A));
                EXPECT_TRUE(net.sat(1) == backReach(e, B, reach));
                EXPECT_TRUE(net.sat(2) ==
                            reach - backReach(e, reach - B, reach));
            } else {                            // AX(Z) = EX(Z) - EX(not Z)
                auto EX = [&](const BDD& Z) { return preImg(e, reach, Z); };
                EXPECT_TRUE(net.sat(0) == EX(A) - EX(reach - A));
                EXPECT_TRUE(net.sat(1) == EX(reach - B) - EX(B));
                EXPECT_TRUE(net.sat(2) == EX(A));
            }
        }
    }
}

// The least EX fixpoint by saturation against the firing rule itself:
// backReach is held against it in split_test.cc, this one directly.
TEST(Fixpoints, SaturationEqualsTheFiringRule) {
    std::mt19937 rng(5);
    for (int seed = 0; seed < NETS; ++seed) {
        SCOPED_TRACE("net " + std::to_string(seed));
        Net net(netOf(seed));
        ExplicitNet rule = ExplicitNet::of(net.model());
        Markings reached = rule.reachable();
        Markings R = someOf(reached, rng, 3), L = someOf(reached, rng, 2);
        Markings Z = rule.leastEU(reached, R, L);
        BDD dead = deadlocksOf(net);
        Space s{net.enc(), net.reach(), dead};
        EXPECT_TRUE(saturateEU(s, net.setOf(R), net.setOf(L)) ==
                    net.setOf(Z));
    }
}

// Random formulas of propositions alone (places, some of no place, chains
// of names, true, not, and, or, implies, AND chains, shared nodes), each
// against the markings that satisfy it, marking by marking: small and
// large functions of the places, within reach or not.
class Propositions {
public:
    Propositions(int places, unsigned seed) : n(places), rng(seed) {}

    // A formula's rows; its root is the last row.
    std::string formula() {
        rows.str("");
        nodes.clear();
        grow(3 + below(4));
        return rows.str();
    }

    // The root's value in marking m.
    bool holds(Marking m) const { return value(int(nodes.size()), m); }

private:
    struct Node {
        std::string op;
        int left = 0, right = 0;
        int place = -1;                         // a name's place, if any
    };

    int below(int k) { return int(rng() % unsigned(k)); }

    int add(const std::string& op, int left, int right, int place = -1) {
        nodes.push_back({op, left, right, place});
        int index = int(nodes.size());
        rows << index << " " << op << " " << left << " " << right << " ";
        return index;
    }

    // A place name with these links; p<n> and p<n+1> name no place.
    int name(int left = 0, int right = 0) {
        int q = below(n + 2);
        return add("p" + std::to_string(q), left, right, q < n ? q : -1);
    }

    // Names linked through right (a conjunction) or left (a disjunction).
    int nameChain(bool conj) {
        int next = 0;
        for (int i = 1 + below(3); i > 0; --i)
            next = conj ? name(0, next) : name(next, 0);
        return next;
    }

    int grow(int depth) {
        if (!nodes.empty() && below(6) == 0)
            return 1 + below(int(nodes.size()));    // a shared node
        if (depth == 0 || below(4) == 0) {
            switch (below(5)) {
            case 0: return add("true", 0, 0);
            case 1: return nameChain(true);
            case 2: return nameChain(false);
            default: return name();
            }
        }
        switch (below(6)) {
        case 0:
            return add("not", 0, grow(depth - 1));
        case 1: {                               // AND x (AND y 0)
            int y = grow(depth - 1);
            int last = add("AND", y, 0);
            int x = grow(depth - 1);
            return add("AND", x, last);
        }
        default: {
            static const char* ops[] = {"and", "or", "Rarrow", "and"};
            int right = grow(depth - 1), left = grow(depth - 1);
            return add(ops[below(4)], left, right);
        }
        }
    }

    bool marked(const Node& a, Marking m) const {
        return a.place >= 0 && (m >> a.place & 1);
    }

    // A name chain: every matching name counts; none matching, false.
    bool chainValue(int i, Marking m) const {
        const Node& a = nodes[i - 1];
        bool conj = a.right != 0;
        bool any = false, all = true, some = false;
        for (int j = i; j != 0;) {
            const Node& b = nodes[j - 1];
            if (b.place >= 0) {
                any = true;
                all = all && marked(b, m);
                some = some || marked(b, m);
            }
            j = conj ? b.right : b.left;
        }
        return conj ? any && all : some;
    }

    bool value(int i, Marking m) const {
        const Node& a = nodes[i - 1];
        if (a.op == "true")
            return true;
        if (a.op[0] == 'p')
            return chainValue(i, m);
        if (a.op == "not")
            return !value(a.right, m);
        if (a.op == "AND")
            return value(a.left, m) && (!a.right || value(a.right, m));
        bool l = value(a.left, m), r = value(a.right, m);
        if (a.op == "and")
            return l && r;
        if (a.op == "or")
            return l || r;
        return !l || r;                         // Rarrow
    }

    int n;
    std::mt19937 rng;
    std::ostringstream rows;
    std::vector<Node> nodes;
};

TEST(Propositions, EqualTheMarkingsThatSatisfyThem) {
    for (int seed = 0; seed < NETS; ++seed) {
        SCOPED_TRACE("net " + std::to_string(seed));
        std::string text = netOf(seed);
        int places = Net(text).model().placeCount();
        Markings reached =
            ExplicitNet::of(Net(text).model()).reachable();
        Propositions gen(places, unsigned(seed));
        std::string files = text;
        std::vector<Markings> expected;
        for (int j = 0; j < 3; ++j) {
            files += "F latter_formula\n" + gen.formula() +
                     (j < 2 ? "\n#\n" : "\n@\n");
            Markings holding;
            for (Marking m : reached)
                if (gen.holds(m))
                    holding.insert(m);
            expected.push_back(holding);
        }
        Net net(files);
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE("formula " + std::to_string(j));
            EXPECT_TRUE(net.sat(j) == net.setOf(expected[j]));
        }
    }
}

// The reachability loop marking by marking visits the sets of the loop
// over diagrams: the same reach, node count and passes.
TEST(MarkingSets, ReachabilityEqualsTheDiagramLoop) {
    for (int seed = 0; seed < NETS; ++seed) {
        SCOPED_TRACE("net " + std::to_string(seed));
        Net net(netOf(seed), SetsAs::Diagrams);
        Reachable byDiagrams = reachability(net.enc());
        MarkingLoop loop = markingLoop(net.model(), 1 << 20);
        ASSERT_TRUE(loop.complete);
        Reachable byMarkings = figuresOf(net.enc(), loop.table, loop.passEnds);
        EXPECT_TRUE(byMarkings.reach == byDiagrams.reach);
        EXPECT_EQ(byMarkings.maxNodes, byDiagrams.maxNodes);
        EXPECT_EQ(byMarkings.passes, byDiagrams.passes);
        Markings reached = ExplicitNet::of(net.model()).reachable();
        EXPECT_EQ(loop.table.size(), reached.size());
        // and back: the markings of the diagram, and its diagram again
        MarkingTable table = markingsOf(net.enc(), byDiagrams.reach);
        EXPECT_EQ(table.size(), reached.size());
        EXPECT_TRUE(diagramOf(net.enc(), table, 0, table.size()) ==
                    byDiagrams.reach);
        // a limit below the count leaves the loop to the diagrams
        if (reached.size() > 1) {
            EXPECT_FALSE(
                markingLoop(net.model(), Row(reached.size() - 1)).complete);
        }
    }
}

// A net that walks through k markings: a token moves along places p0, p1,
// ... and, after the first `calm` steps, each step sets the data places
// pd0, pd1, ... to a random pattern. The first markings share their
// diagram; the later ones share little, and the diagram of reach grows as
// large as the list of its markings.
std::string scatteredNet(int k, int calm, int data, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::vector<bool>> pattern(k, std::vector<bool>(data));
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < data; ++j)
            pattern[i][j] = i <= calm ? j % 2 : rng() % 2;
    auto list = [](std::vector<int> places) {
        std::string out;
        for (int q : places)
            out += (out.empty() ? "" : ",") + std::to_string(q);
        return out + ".";
    };
    std::ostringstream text;
    text << "scattered postset\n";
    for (int i = 0; i + 1 < k; ++i) {
        std::vector<int> pre{i}, post{i + 1};
        for (int j = 0; j < data; ++j)
            if (pattern[i][j] != pattern[i + 1][j])
                (pattern[i][j] ? pre : post).push_back(k + j);
        text << "t" << i << " " << list(pre) << " " << list(post) << "\n";
    }
    text << "@\nplaces tokens\n";
    for (int i = 0; i < k; ++i)
        text << i << " p" << i << " " << (i == 0) << "\n";
    for (int j = 0; j < data; ++j)
        text << k + j << " pd" << j << " " << pattern[0][j] << "\n";
    text << "@\n";
    return text.str();
}

// There the run leaves the diagrams for the markings one by one once the
// diagram of reach has grown: the same figures and the same sets.
TEST(MarkingSets, ScatteredMarkingsLeaveTheDiagrams) {
    const int K = 700;
    std::string text = scatteredNet(K, 500, 100, 7) +
                       "F latter_formula\n1 pd0 0 0 2 pd1 0 0 3 and 1 2 "
                       "4 EF 0 3\n#\n"
                       "F latter_formula\n1 pd2 0 0 2 not 0 1 3 EG 0 2\n#\n"
                       "F latter_formula\n1 p600 0 0 2 AF 0 1\n@\n";
    struct Figures {
        std::string markings;
        int maxNodes, passes;
        std::vector<std::set<std::string>> sets;
        std::vector<std::string> counts;
    };
    auto figuresOf = [&](SetsAs way, bool byMarkings) {
        Net net(text, way);
        EXPECT_EQ(net.run().byMarkings(), byMarkings);
        const Reachable& r = net.run().reachable();
        Figures f{net.run().markingsText(), r.maxNodes, r.passes, {}, {}};
        for (int j = 0; j < 3; ++j) {
            Satisfying R = net.run().evaluate(j);
            MarkingTable found = markingsOf(net.enc(), R.diagram());
            std::set<std::string> rows;
            for (Row i = 0; i < found.size(); ++i)
                rows.insert(std::string(
                    reinterpret_cast<const char*>(found.row(i)),
                    sizeof(std::uint64_t) * found.words()));
            f.sets.push_back(rows);
            f.counts.push_back(R.none() ? "none" : R.countText());
        }
        return f;
    };
    Figures byDiagrams = figuresOf(SetsAs::Diagrams, false);
    Figures chosen = figuresOf(SetsAs::Chosen, true);
    EXPECT_EQ(byDiagrams.markings, std::to_string(K));
    EXPECT_EQ(chosen.markings, byDiagrams.markings);
    EXPECT_EQ(chosen.maxNodes, byDiagrams.maxNodes);
    EXPECT_EQ(chosen.passes, byDiagrams.passes);
    EXPECT_EQ(chosen.sets, byDiagrams.sets);
    EXPECT_EQ(chosen.counts, byDiagrams.counts);
    EXPECT_EQ(byDiagrams.counts[2], "601");     // p0 ... p600 lead there
}

// Random formulas of every operator over the nets above, shared nodes
// among them.
struct Formulas {
    Formulas(int places, unsigned seed) : n(places), rng(seed) {}

    std::string formula(int depth) {
        rows.str("");
        count = 0;
        grow(depth);
        return rows.str();
    }

private:
    int below(int k) { return int(rng() % unsigned(k)); }

    int add(const std::string& op, int left, int right) {
        rows << ++count << " " << op << " " << left << " " << right << " ";
        return count;
    }

    // p<n> names no place
    int name(int left = 0, int right = 0) {
        return add("p" + std::to_string(below(n + 1)), left, right);
    }

    int grow(int depth) {
        if (count > 0 && below(6) == 0)
            return 1 + below(count);            // a shared node
        if (depth == 0 || below(5) == 0) {
            switch (below(6)) {
            case 0: return add("true", 0, 0);
            case 1: return add("DeadL", 0, 0);
            case 2: return name(0, name());     // a conjunction of names
            case 3: return name(name(), 0);     // a disjunction
            default: return name();
            }
        }
        static const char* unary[] = {"not", "EX", "AX", "EG", "EF", "AF",
                                      "AG"};
        static const char* binary[] = {"and", "or", "Rarrow", "EU", "AU"};
        int k = below(13);
        if (k < 7)
            return add(unary[k], 0, grow(depth - 1));
        if (k == 7) {                           // AND x (AND y 0)
            int last = add("AND", grow(depth - 1), 0);
            int x = grow(depth - 1);
            return add("AND", x, last);
        }
        int right = grow(depth - 1), left = grow(depth - 1);
        return add(binary[k % 5], left, right);
    }

    int n;
    std::mt19937 rng;
    std::ostringstream rows;
    int count = 0;
};

// What a run makes of each formula: the set and the figures the report
// prints of it.
struct Judged {
    Markings set;
    bool none, all, initially;
    std::string count;

    bool operator==(const Judged& b) const {
        return set == b.set && none == b.none && all == b.all &&
               initially == b.initially && count == b.count;
    }
};

std::vector<Judged> judged(Net& net, int formulas) {
    Markings reached = ExplicitNet::of(net.model()).reachable();
    std::vector<Judged> out;
    for (int j = 0; j < formulas; ++j) {
        Satisfying R = net.run().evaluate(j);
        BDD d = R.diagram();
        Judged x{{}, R.none(), R.all(), R.initially(),
                 R.none() ? "" : R.countText()};
        for (Marking m : reached)
            if (!(d * net.setOf({m})).IsZero())
                x.set.insert(m);
        out.push_back(x);
    }
    return out;
}

// The evaluator over markings one by one against the one over diagrams.
TEST(MarkingSets, EvaluatorEqualsTheDiagrams) {
    for (int seed = 0; seed < NETS; ++seed) {
        SCOPED_TRACE("net " + std::to_string(seed));
        std::string text = netOf(seed);
        int places = Net(text).model().placeCount();
        Formulas gen(places, unsigned(seed));
        for (int round = 0; round < 2; ++round) {
            std::string files = text;
            for (int j = 0; j < 3; ++j)
                files += "F latter_formula\n" + gen.formula(2 + round * 2) +
                         (j < 2 ? "\n#\n" : "\n@\n");
            SCOPED_TRACE(files);
            Net byDiagrams(files, SetsAs::Diagrams);
            ASSERT_FALSE(byDiagrams.run().byMarkings());
            std::vector<Judged> expected = judged(byDiagrams, 3);
            Net byMarkings(files, SetsAs::Markings);
            ASSERT_TRUE(byMarkings.run().byMarkings());
            std::vector<Judged> found = judged(byMarkings, 3);
            for (int j = 0; j < 3; ++j) {
                SCOPED_TRACE("formula " + std::to_string(j));
                EXPECT_TRUE(found[j] == expected[j]);
            }
        }
    }
}

}  // namespace
