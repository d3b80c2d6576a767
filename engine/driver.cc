// driver.cc: one run of a symbolic checker as its program makes it, from
// the file name to the last report line. The checker supplies its reader,
// the label of its verdict lines and its knowledge operators.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>

#include "run.h"
#include "stack.h"

namespace {

const int EXIT_OK = 0;
const int EXIT_REFUSED = 1;             // bad input or no file to read

// Processor time in milliseconds: the time lines divide by 1000.0.
unsigned long msNow() {
    return static_cast<unsigned long>(std::clock() /
                                      (CLOCKS_PER_SEC / 1000));
}

double secondsSince(unsigned long start) {
    return double(msNow() - start) / 1000.0;
}

bool opens(const std::string& name) {
    std::ifstream test(name);
    return !test.fail();
}

// The name given, or else asked for until a file opens. False when standard
// input ends first.
bool fileName(int argc, char** argv, std::string& name) {
    if (argc > 1)
        name = argv[1];
    while (name.empty() || !opens(name)) {
        std::printf("There is no such file!Please input again: ");
        std::fflush(stdout);
        name.clear();
        if (!(std::cin >> name))
            return false;
    }
    return true;
}

bool readFile(const std::string& name, std::string& text) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        return false;
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

void verdict(const Run& run, int n, const BDD& R) {
    const char* label = run.checker().label();
    if (R.IsZero()) {
        std::printf("No marking satisfies %s%d so %s%d is FALSE!\n", label, n,
                    label, n);
        return;
    }
    std::printf("The number of markings satifying %s%d = %s\n", label, n,
                dd::countText(R, run.model().placeCount()).c_str());
    if (R == run.reachable().reach)
        std::printf("All markings satisfy %s%d so %s%d is TRUE!\n", label, n,
                    label, n);
    else if (R >= run.encoding().initialMarking)
        std::printf("Some markings satisfy %s%d and %s%d is TRUE!\n", label,
                    n, label, n);
    else
        std::printf("Some markings satisfy %s%d but %s%d is FALSE!\n", label,
                    n, label, n);
}

int report(Checker& c, int argc, char** argv) {
    Run run(c);

    // 1. the file name, asked for until a file opens
    std::string name;
    if (!fileName(argc, argv, name)) {
        std::fprintf(stderr, "%s: no file to read: standard input ended\n",
                     c.program());
        return EXIT_REFUSED;
    }

    // 2. the file, read and checked
    std::string text;
    if (!readFile(name, text)) {
        std::fprintf(stderr, "%s: %s: cannot read the file: %s\n",
                     c.program(), name.c_str(), std::strerror(errno));
        return EXIT_REFUSED;
    }
    Scanner in(std::move(text), c.program(), name, std::cerr);
    if (!run.read(in))
        return EXIT_REFUSED;
    std::puts("File is read!");

    // 3. the static variable order
    unsigned long start = msNow();
    run.order();
    std::printf("A static variable order is generated and execution time = "
                "%g seconds\n", secondsSince(start));

    // 4. variables, initial marking and reachable markings
    start = msNow();
    run.encode();
    run.reach();
    std::printf("All reachable markings are generated and execution time = "
                "%g seconds\n", secondsSince(start));
    std::printf("Here, the number of markings = %s\n",
                dd::countText(run.reachable().reach,
                              run.model().placeCount()).c_str());
    std::printf("Here, The number of nodes of the max OBDD = %d\n",
                run.reachable().maxNodes);

    // 5. each formula, judged at the initial marking
    start = msNow();
    for (int j = 0; j < run.formulaCount(); ++j)
        verdict(run, j + 1, run.evaluate(j));

    // 6. totals
    std::printf("Execution time of verifying these formulas = %f seconds\n",
                secondsSince(start));
    std::printf("Memory used by OBDD = %g bytes\n", dd::memoryInUse());
    return EXIT_OK;
}

}  // namespace

int runChecker(Checker& checker, int argc, char** argv) {
    int status = EXIT_REFUSED;
    if (!onLargeStack([&] { status = report(checker, argc, argv); }))
        status = report(checker, argc, argv);   // no thread: this stack
    std::fflush(stdout);
    return status;
}
