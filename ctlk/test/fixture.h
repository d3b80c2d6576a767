// fixture.h: small nets for the engine's tests, loaded as the programs load
// them, and markings written as the names of their marked places.
#pragma once

#include <set>
#include <string>

#include "engine.h"

// Reads a labelled-net (or token-net) text into fresh tables; returns the
// reader's error output, empty when the text is accepted.
std::string readLabelled(const std::string& text);
std::string readToken(const std::string& text);

// Reads the text and computes the order, the variables and reach. Fails the
// calling test when the text is refused.
void loadLabelled(const std::string& text);
void loadToken(const std::string& text);

// The marking in which exactly the named places are marked.
BDD marking(const std::set<std::string>& marked);
// Every marking of a set over the places, as "p0 p3" ("" for none); for
// nets of a few places.
std::set<std::string> markingsOf(const BDD& set);
