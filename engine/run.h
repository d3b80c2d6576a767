// run.h: one run of a symbolic checker, phase by phase, written once: the
// driver, the tests, the phase timer and the fuzz targets call it. A Run
// owns every table and set of the run; a new Run starts from nothing.
#pragma once

#include <memory>
#include <optional>

#include "dd.h"
#include "encode.h"
#include "markings.h"
#include "marksat.h"
#include "model.h"
#include "order.h"
#include "reach.h"
#include "sat.h"
#include "scan.h"

// What a symbolic checker adds to the engine: the name of the program, the
// label of its verdict lines, its file format and, for ctlkcheck, the
// knowledge operators over the agents its format gives.
class Checker {
public:
    virtual ~Checker() = default;
    virtual const char* program() const = 0;    // "ctlkcheck"
    virtual const char* label() const = 0;      // "CTLK"
    // Reads a whole file into model and the checker's own tables, which it
    // empties first; false after one refusal line.
    virtual bool read(Scanner& in, Model& model) = 0;
    // The knowledge operators, or null for plain CTL.
    virtual Knowledge* knowledge() { return nullptr; }
};

class Run;

// The set of one formula as the report reads it: the markings of reach
// that satisfy it, kept as a diagram or as rows of the table of reach.
class Satisfying {
public:
    bool none() const;
    bool all() const;                   // every marking of reach
    bool initially() const;             // holds in the initial marking
    std::string countText() const;      // its markings, as %g prints them
    BDD diagram() const;                // built from the rows where kept so

private:
    friend class Run;
    Satisfying(const Run& run, BDD set);
    Satisfying(const Run& run, Rows set);
    const Run& run;
    std::optional<BDD> set;
    std::optional<Rows> rows;
};

// How a run keeps its sets: as the run chooses, or always as diagrams, or
// as markings one by one (the reachability loop where it ends within its
// limits, and the formulas); the tests hold the two ways together.
enum class SetsAs { Chosen, Diagrams, Markings };

class Run {
public:
    explicit Run(Checker& checker, SetsAs way = SetsAs::Chosen);

    // 1. the file, through the checker's reader, and the rest of the file
    //    for its bytes and size
    bool read(Scanner& in);
    // 2. the static variable order
    void order();
    // 3. a package session, the variables, the initial marking and the
    //    firing cubes
    void encode();
    // 4. the reachable markings
    void reach();
    // 5. formula j (from 0) as the set of reachable markings satisfying it
    Satisfying evaluate(int j);

    Checker& checker() const { return program; }
    const Model& model() const { return net; }
    int formulaCount() const { return int(net.roots.size()); }
    const Order& variableOrder() const { return ordered; }
    const Encoding& encoding() const { return *enc; }
    const Reachable& reachable() const { return reached; }
    // The number of reachable markings, as %g prints it.
    std::string markingsText() const;
    // Whether the formulas are evaluated over markings one by one.
    bool byMarkings() const { return markingEvaluator.has_value(); }

private:
    friend class Satisfying;
    Checker& program;
    SetsAs way;
    Model net;
    Order ordered;
    // the session outlives every handle of the run: declared first, so
    // destroyed last
    std::optional<dd::Session> session;
    std::optional<Encoding> enc;
    Reachable reached;
    std::optional<MarkingTable> table;  // the reachable markings, if made
    std::optional<Evaluator> evaluator;
    std::optional<MarkingEvaluator> markingEvaluator;
};

// Exit statuses of the symbolic checkers.
const int EXIT_OK = 0;                  // the report is complete
const int EXIT_REFUSED = 1;             // a file refused, or none to read
const int EXIT_NO_MEMORY = 3;           // memory or the run's stack ran out
const int EXIT_WRITE_FAILED = 4;        // the report could not be written

// The whole run of a checker as its program makes it: the file name from
// the command line or asked for, the report on standard output. Returns
// the exit status.
int runChecker(Checker& checker, int argc, char** argv);
