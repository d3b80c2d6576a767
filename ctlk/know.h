// know.h: the agents of ctlkcheck and its knowledge operators.
#pragma once

#include <vector>

#include "engine.h"

// --- read (read.cc) ---
extern std::vector<std::vector<int>> labels;  // agents observing each place
extern std::vector<int> AA;                   // the list of all agents
extern std::vector<int> A;                    // the agent group

void clearAgents();

// --- knowledge (know.cc) ---
BDD similar(const BDD& M, int a);
BDD knowledge(Op op, const formula* f);       // K, EA, DA and CA
int agentOf(const std::string& text);         // the agent a K text names

// --- the labelled-net file (read.cc) ---
bool readLabelledNet(Scanner& in);
