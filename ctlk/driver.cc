// driver.cc: one run of a symbolic checker, from the file name to the last
// report line. The program supplies its reader, the label of its verdict
// lines and its knowledge operators (Checker).

#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>

#include "engine.h"

void clearTables() {
    clearModel();
    clearEncoding();
}

namespace {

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

void verdict(const char* label, int n, const BDD& R) {
    if (R.IsZero()) {
        std::printf("No marking satisfies %s%d so %s%d is FALSE!\n", label, n,
                    label, n);
        return;
    }
    std::printf("The number of markings satifying %s%d = %s\n", label, n,
                dd::countText(R, xyp_num).c_str());
    if (R == reach)
        std::printf("All markings satisfy %s%d so %s%d is TRUE!\n", label, n,
                    label, n);
    else if (R >= initialMarking)
        std::printf("Some markings satisfy %s%d and %s%d is TRUE!\n", label,
                    n, label, n);
    else
        std::printf("Some markings satisfy %s%d but %s%d is FALSE!\n", label,
                    n, label, n);
}

int run(const Checker& c, int argc, char** argv) {
    // 1. clear the tables
    clearTables();
    c.clear();

    // 2. the file name, asked for until a file opens
    std::string name;
    if (!fileName(argc, argv, name)) {
        std::fprintf(stderr, "%s: no file to read: standard input ended\n",
                     c.program);
        return EXIT_REFUSED;
    }

    // 3. read the file
    std::string text;
    if (!readFile(name, text)) {
        std::fprintf(stderr, "%s: %s: cannot read the file: %s\n", c.program,
                     name.c_str(), std::strerror(errno));
        return EXIT_REFUSED;
    }
    Scanner in(std::move(text), c.program, name);
    if (!c.read(in))
        return EXIT_REFUSED;
    std::puts("File is read!");

    // 4. static variable order
    unsigned long start = msNow();
    staticOrder();
    std::printf("A static variable order is generated and execution time = "
                "%g seconds\n", secondsSince(start));

    // 5. variables, initial marking and reachable markings
    start = msNow();
    makeVariables();
    reachability();
    std::printf("All reachable markings are generated and execution time = "
                "%g seconds\n", secondsSince(start));
    std::printf("Here, the number of markings = %s\n",
                dd::countText(reach, xyp_num).c_str());
    std::printf("Here, The number of nodes of the max OBDD = %d\n", maxNodes);

    // 6. each formula, judged at the initial marking
    start = msNow();
    for (int j = 0; j < formulaCount; ++j)
        verdict(c.label, j + 1, satFormula(CTLK[j], c.know));

    // 7. totals
    std::printf("Execution time of verifying these formulas = %f seconds\n",
                secondsSince(start));
    std::printf("Memory used by OBDD = %g bytes\n", dd::memoryInUse());
    return 0;
}

struct Call {
    const Checker* checker;
    int argc;
    char** argv;
    int status;
};

void* runCall(void* arg) {
    Call* call = static_cast<Call*>(arg);
    call->status = run(*call->checker, call->argc, call->argv);
    return nullptr;
}

// Decision diagrams over 40000 variables and formulas nested 7999 deep
// recurse deeply: the run gets a stack of its own.
const std::size_t RUN_STACK = std::size_t(512) << 20;

}  // namespace

int runChecker(const Checker& c, int argc, char** argv) {
    Call call{&c, argc, argv, 0};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, RUN_STACK);
    pthread_t thread;
    if (pthread_create(&thread, &attr, runCall, &call) != 0) {
        pthread_attr_destroy(&attr);
        runCall(&call);             // no thread: run with the stack we have
        return call.status;
    }
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    std::fflush(stdout);
    return call.status;
}
