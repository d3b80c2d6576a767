// run.cc: the phases of one run in their order, each leaving what the next
// takes.

#include "run.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "count.h"
#include "image.h"

namespace {

// The reachability loop goes marking by marking where the diagrams of its
// sets share little between markings (each marking nearly a path of its
// own: past the first marking's path, at least one node in SHARED_PLACES
// of the other markings' places), and they cost at
// most MARKING_BUILD_STEPS steps (markings times places) to build from the
// markings. A probe tells: the first markings the loop finds, as many as
// cost PROBE_BUILD_STEPS to build, and the nodes of their diagram.
// Elsewhere the loop is left to the diagrams. Measured on the contest
// models and the bench families: one node in 2 to 15 places where the
// diagrams are slow (RwMutex with 500 to 2000 writers, Dekker-PT-015,
// Railroad-PT-010), one in 27 or more places where they are fast (cyc2
// 5000: 27, dphil 2000: 41, ring and pool far more).
const double MARKING_BUILD_STEPS = 1 << 28;
const double PROBE_BUILD_STEPS = 1 << 18;
const Row MARKING_REACH_ROWS = 1 << 22;
const Row PROBE_ROWS = 1 << 12;
const double SHARED_PLACES = 20;

// The loop over diagrams gives way to the one over markings where reach
// has grown to at least GROWN_NODES nodes beyond the path of the first
// marking and to no more markings than those nodes: a diagram no smaller
// than the list of its markings, whose images cost far more than the
// firings (SafeBus-PT-06: after two passes, 41,938 nodes for 23,473
// markings; the diagrams pass a million nodes in the next pass, the
// markings stay under seven million). The loop over markings then runs
// within LATE_REACH_ROWS markings and LATE_BUILD_STEPS steps.
const double GROWN_NODES = 1 << 15;
const Row LATE_REACH_ROWS = 1 << 23;
const double LATE_BUILD_STEPS = 1 << 30;

// The formulas are evaluated over markings one by one where the loop ran
// over them, or where reach has at most 2^MARKING_ROWS_LOG2 markings and a
// diagram of at least MARKING_NODES nodes (below it the diagrams are cheap
// whatever the count).
const double MARKING_ROWS_LOG2 = 22;
const int MARKING_NODES = 1 << 12;

Row rowsFor(double steps, int places) {
    return Row(steps / std::max(1, places));
}

// Whether the loop should go over markings: the probe finds that they
// share little, or ends within its markings.
bool probeSaysMarkings(const Model& net, const Encoding& e) {
    int places = net.placeCount();
    Row probe = std::max<Row>(
        1, std::min(PROBE_ROWS, rowsFor(PROBE_BUILD_STEPS, places)));
    MarkingLoop loop = markingLoop(net, probe);
    if (loop.complete)
        return true;
    // the first markings it found (it stops a few past the limit), beyond
    // the path of the first marking, which every diagram has
    Row rows = std::min(loop.table.size(), probe + 1);
    double nodes = dd::packageNodes(diagramOf(e, loop.table, 0, rows));
    double steps = double(rows - 1) * places;
    return (nodes - places) * SHARED_PLACES >= steps;
}

// Whether the diagrams of reach have grown no smaller than the list of its
// markings.
bool diagramsAsLargeAsMarkings(const Model& net, const BDD& reach,
                               int nodes) {
    double beyond = nodes - net.placeCount();
    return beyond >= GROWN_NODES && dd::log2Count(reach) <= std::log2(beyond);
}

}  // namespace

Run::Run(Checker& checker, SetsAs w) : program(checker), way(w) {}

bool Run::read(Scanner& in) { return program.read(in, net) && in.finish(); }

void Run::order() { ordered = staticOrder(net); }

void Run::encode() {
    markingEvaluator.reset();
    evaluator.reset();
    table.reset();
    enc.reset();
    session.emplace(net.placeCount());
    enc.emplace(::encode(net, ordered));
}

void Run::reach() {
    markingEvaluator.reset();
    evaluator.reset();
    table.reset();
    // the loop over markings within maxMarkings, its figures taken
    // alongside; none where it does not end within them
    std::unique_ptr<PassFigures> figures;
    auto alongside = [&](Row maxMarkings) -> std::optional<MarkingLoop> {
        figures = std::make_unique<PassFigures>(*enc);
        MarkingLoop loop = markingLoop(
            net, maxMarkings,
            [&](const MarkingTable& t, Row first, Row last) {
                figures->pass(t, first, last);
            });
        if (loop.complete)
            return loop;
        figures.reset();
        return std::nullopt;
    };
    int places = net.placeCount();
    std::optional<MarkingLoop> loop;
    if (way != SetsAs::Diagrams && probeSaysMarkings(net, *enc))
        loop = alongside(std::min(MARKING_REACH_ROWS,
                                  rowsFor(MARKING_BUILD_STEPS, places)));
    if (!loop) {
        auto stop = [&](const BDD& reach, int nodes) {
            return way != SetsAs::Diagrams &&
                   diagramsAsLargeAsMarkings(net, reach, nodes);
        };
        std::optional<Reachable> r = reachabilityUnless(*enc, stop);
        if (r)
            reached = std::move(*r);
        else if (!(loop = alongside(std::min(
                       LATE_REACH_ROWS, rowsFor(LATE_BUILD_STEPS, places)))))
            reached = reachability(*enc);
    }
    bool markings = way == SetsAs::Markings || loop ||
                    (way == SetsAs::Chosen &&
                     dd::packageNodes(reached.reach) >= MARKING_NODES &&
                     dd::log2Count(reached.reach) <= MARKING_ROWS_LOG2);
    if (!markings) {
        evaluator.emplace(net, *enc, reached.reach, program.knowledge());
        return;
    }
    table.emplace(loop ? std::move(loop->table)
                       : markingsOf(*enc, reached.reach));
    Row initial = table->find(initialRow(net, table->words()).data());
    // the steps between markings take the table alone: they are found
    // while the figures are being taken
    markingEvaluator.emplace(net, *table, initial, program.knowledge());
    if (figures)
        reached = figures->figures();
}

// A table of the reachable markings has their count at hand.
std::string Run::markingsText() const {
    if (table)
        return count::natText(count::Nat(1, table->size()));
    return dd::countText(reached.reach, net.placeCount());
}

Satisfying Run::evaluate(int j) {
    if (markingEvaluator)
        return Satisfying(*this, markingEvaluator->satFormula(net.roots[j]));
    return Satisfying(*this, evaluator->satFormula(net.roots[j]));
}

Satisfying::Satisfying(const Run& r, BDD s) : run(r), set(std::move(s)) {}
Satisfying::Satisfying(const Run& r, Rows s) : run(r), rows(std::move(s)) {}

bool Satisfying::none() const { return rows ? rows->IsZero() : set->IsZero(); }

bool Satisfying::all() const {
    return rows ? rows->members() == rows->size()
                : *set == run.reached.reach;
}

bool Satisfying::initially() const {
    return rows ? rows->has(run.markingEvaluator->initial())
                : *set >= run.enc->initialMarking;
}

std::string Satisfying::countText() const {
    if (rows)
        return count::natText(count::Nat(1, rows->members()));
    return dd::countText(*set, run.net.placeCount());
}

BDD Satisfying::diagram() const {
    if (rows)
        return diagramOf(*run.enc, *run.table, rows->list());
    return *set;
}
