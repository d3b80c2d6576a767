// driver.cc: one run of a symbolic checker as its program makes it, from
// the file name to the last report line. The checker supplies its reader,
// the label of its verdict lines and its knowledge operators. What cannot
// be done (a file refused, memory or the stack run out, a report that
// cannot be written) ends the run with one line on standard error and its
// own exit status; the report lines printed before stay on standard output.

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <new>

#include "run.h"
#include "stack.h"

namespace {

// Processor time in milliseconds: the time lines divide by 1000.0.
unsigned long msNow() {
    return static_cast<unsigned long>(std::clock() /
                                      (CLOCKS_PER_SEC / 1000));
}

double secondsSince(unsigned long start) {
    return double(msNow() - start) / 1000.0;
}

// Why the file of this name cannot be opened, 0 when it can.
int openError(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        return errno ? errno : ENOENT;
    std::fclose(f);
    return 0;
}

// The name given, or else asked for until a file opens. False, after a
// line that says why the last name given failed, when standard input ends
// first.
bool fileName(const Checker& c, int argc, char** argv, std::string& name) {
    if (argc > 1)
        name = argv[1];
    std::string last;
    int error = 0;
    while (name.empty() || (error = openError(name)) != 0) {
        if (!name.empty())
            last = name;
        std::printf("There is no such file!Please input again: ");
        std::fflush(stdout);
        name.clear();
        if (!(std::cin >> name)) {
            if (last.empty())
                std::fprintf(stderr, "%s: standard input ended before a "
                             "file name that opens\n", c.program());
            else
                std::fprintf(stderr, "%s: standard input ended; the last "
                             "name given, %s, cannot be opened: %s\n",
                             c.program(), quoted(last).c_str(),
                             std::strerror(error));
            return false;
        }
    }
    return true;
}

bool isDirectory(const std::string& name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void verdict(const Run& run, int n, const Satisfying& R) {
    const char* label = run.checker().label();
    if (R.none()) {
        std::printf("No marking satisfies %s%d so %s%d is FALSE!\n", label, n,
                    label, n);
        return;
    }
    std::printf("The number of markings satifying %s%d = %s\n", label, n,
                R.countText().c_str());
    if (R.all())
        std::printf("All markings satisfy %s%d so %s%d is TRUE!\n", label, n,
                    label, n);
    else if (R.initially())
        std::printf("Some markings satisfy %s%d and %s%d is TRUE!\n", label,
                    n, label, n);
    else
        std::printf("Some markings satisfy %s%d but %s%d is FALSE!\n", label,
                    n, label, n);
}

// What the run is doing, for the line that says memory ran out; it holds
// nothing that needs memory of its own.
struct Activity {
    const Checker& checker;
    const char* phase = "reading the file";
    int formula = 0;                    // the one evaluated, from 1
    int places = 0;

    void outOfMemory() const {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: out of memory while %s", checker.program(),
                     phase);
        if (formula > 0)
            std::fprintf(stderr, " %d", formula);
        std::fprintf(stderr, " (%d places, %ld decision-diagram nodes)\n",
                     places, dd::tableNodes());
    }
};

int report(Checker& c, int argc, char** argv, Activity& now) {
    Run run(c);

    // 1. the file name, asked for until a file opens
    std::string name;
    if (!fileName(c, argc, argv, name))
        return EXIT_REFUSED;

    // 2. the file, read and checked
    std::ifstream file(name, std::ios::binary);
    if (!file || isDirectory(name)) {
        int error = isDirectory(name) ? EISDIR : errno;
        std::fprintf(stderr, "%s: %s: cannot read the file: %s\n",
                     c.program(), escaped(name).c_str(),
                     std::strerror(error));
        return EXIT_REFUSED;
    }
    Scanner in(file, c.program(), name, std::cerr);
    if (!run.read(in))
        return EXIT_REFUSED;
    std::puts("File is read!");
    now.places = run.model().placeCount();

    // 3. the static variable order
    now.phase = "ordering the variables";
    unsigned long start = msNow();
    run.order();
    std::printf("A static variable order is generated and execution time = "
                "%g seconds\n", secondsSince(start));

    // 4. variables, initial marking and reachable markings
    now.phase = "computing the reachable markings";
    start = msNow();
    run.encode();
    run.reach();
    std::printf("All reachable markings are generated and execution time = "
                "%g seconds\n", secondsSince(start));
    std::printf("Here, the number of markings = %s\n",
                run.markingsText().c_str());
    std::printf("Here, The number of nodes of the max OBDD = %d\n",
                run.reachable().maxNodes);

    // 5. each formula, judged at the initial marking
    start = msNow();
    now.phase = "evaluating formula";
    for (int j = 0; j < run.formulaCount(); ++j) {
        now.formula = j + 1;
        verdict(run, j + 1, run.evaluate(j));
    }

    // 6. totals
    std::printf("Execution time of verifying these formulas = %f seconds\n",
                secondsSince(start));
    std::printf("Memory used by OBDD = %g bytes\n", dd::memoryInUse());
    return EXIT_OK;
}

// The report must reach standard output whole.
int written(const Checker& c, int status) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    std::fprintf(stderr, "%s: cannot write the report: %s\n", c.program(),
                 errno ? std::strerror(errno) : "write error");
    return status == EXIT_OK ? EXIT_WRITE_FAILED : status;
}

}  // namespace

int runChecker(Checker& checker, int argc, char** argv) {
    // a reader gone away is a failed write, said in one line, not a signal
    std::signal(SIGPIPE, SIG_IGN);
    Activity now{checker};
    int status = EXIT_NO_MEMORY;
    try {
        dd::onPackageFailure([&now](const char*) {
            now.outOfMemory();
            std::_Exit(EXIT_NO_MEMORY);
        });
        bool ran = onLargeStack([&] {
            try {
                status = report(checker, argc, argv, now);
            } catch (const std::bad_alloc&) {
                now.outOfMemory();
                status = EXIT_NO_MEMORY;
            }
        });
        if (!ran)
            std::fprintf(stderr, "%s: cannot get the stack that a run "
                         "needs\n", checker.program());
    } catch (const std::bad_alloc&) {
        now.outOfMemory();
    }
    dd::onPackageFailure(nullptr);
    return written(checker, status);
}
