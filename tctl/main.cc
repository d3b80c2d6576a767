// main.cc: tctlcheck, the TCTL checker of timed nets (KELMOs). Asks for the
// name of a timed-net file, builds the net's timed state graph of at most 100
// states and reports whether each of the file's one to three formulas holds.
#include "tctl.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

const int EXIT_OK = 0;           // the report is complete
const int EXIT_REFUSED = 1;      // no file name, or a file that is not sound
const int EXIT_STATE_LIMIT = 2;  // more than 100 states: nothing verified

// Asks until a name opens; false when standard input ends first.
static bool askFileName(std::string& fileName)
{
    std::printf("Input a file storing a KELMO and some (at most three) "
                "formulas: ");
    for (;;) {
        std::fflush(stdout);
        if (!(std::cin >> fileName))
            return false;
        std::ifstream test(fileName);
        if (test.is_open())
            break;
        std::printf("No such file! Please input this file again: ");
    }
    // said as soon as the file opens, before anything is read from it
    std::printf("This file is found and its data has been read!\n");
    return true;
}

int main()
{
    // 1. start values of every table
    initTables();

    // 2. the file name
    std::string fileName;
    if (!askFileName(fileName)) {
        std::fprintf(stderr, "tctlcheck: standard input ended before a file "
                             "name that opens\n");
        return EXIT_REFUSED;
    }

    // 3. the net and its formulas
    std::ifstream input(fileName);
    if (!input.is_open()) {
        std::fprintf(stderr, "tctlcheck: %s: cannot be opened again to be "
                             "read\n", fileName.c_str());
        return EXIT_REFUSED;
    }
    std::fflush(stdout);   // the found line comes before any refusal
    if (!readNet(input, fileName, std::cerr))
        return EXIT_REFUSED;

    // 4. the timed state graph
    long long start = clockMs();
    generateGraph();
    if (lastState == MAX_STATES) {
        std::printf("The number of states have been more than its max "
                    "value!\n");
        return EXIT_STATE_LIMIT;
    }
    long long end = clockMs();
    std::printf("The state graph is generated and execution time = %g "
                "second\n", (end - start) / 1000.0);
    int stateCount = listLength(allStates);
    std::printf("The number of states in the state graph = %d\n", stateCount);

    // 5. the verdicts, one formula after another
    verifyFormulas(stateCount, clockMs());
    return EXIT_OK;
}
