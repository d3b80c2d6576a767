#include "net.h"

#include <gtest/gtest.h>

#include <sstream>

bool load(const std::string& text, std::string* err)
{
    initTables();
    std::istringstream in(text);
    std::ostringstream refusal;
    bool ok = readNet(in, "case.net", refusal);
    if (err != nullptr)
        *err = refusal.str();
    return ok;
}

void build(const std::string& text)
{
    std::string err;
    ASSERT_TRUE(load(text, &err)) << err;
    generateGraph();
}

std::vector<int> items(const stateNode* list)
{
    std::vector<int> out;
    for (; list != nullptr; list = list->next)
        out.push_back(list->stateIndex);
    return out;
}

stateNode* makeList(const std::vector<int>& states)
{
    stateNode* first = nullptr;
    stateNode* last = nullptr;
    for (int s : states)
        append(first, last, s);
    return first;
}

std::vector<std::pair<int, int>> marking(const state& s)
{
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < LIST_LEN && s.markedPlaces[k] != -1; ++k)
        out.push_back({s.markedPlaces[k], s.markedTokens[k]});
    return out;
}

std::vector<int> succOf(int s)
{
    std::vector<int> out;
    for (int j = 0; j < LIST_LEN && graph[s].succ[j] != -1; ++j)
        out.push_back(graph[s].succ[j]);
    return out;
}

std::vector<int> delaysOf(int s)
{
    std::vector<int> out;
    for (int j = 0; j < LIST_LEN && graph[s].succ[j] != -1; ++j)
        out.push_back(graph[s].edgeDelay[j]);
    return out;
}

std::string net(const std::string& rows, const std::string& placeRows,
                const std::string& formulaRows)
{
    return "is_suspend\n" + rows + "@\ntokens\n" + placeRows +
           "@\nlatter_formula\n" + formulaRows + "@\n";
}

std::string pausedJob(const std::string& formulaRows)
{
    return net("t0 0,1. 3. 5 1 1\nt1 1. 2. 2 1 0\nt2 2. 1. 1 1 0\n",
               "0 p0 1\n1 p1 1\n2 p2 0\n3 p3 0\n", formulaRows);
}
