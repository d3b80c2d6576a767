// stack.h: a run on a stack of its own. Decision diagrams over 40000
// variables and formulas nested 7999 deep recurse deeply, in the package
// and in the engine.
#pragma once

#include <functional>

// Runs body on a thread with a large stack and returns what body returns.
// False, with body not run, when no such thread can be made.
bool onLargeStack(const std::function<void()>& body);
