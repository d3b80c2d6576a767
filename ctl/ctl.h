// ctl.h: what ctlcheck adds to the engine: its file format.
#pragma once

#include "engine.h"

// --- the token-net file (read.cc) ---
bool readTokenNet(Scanner& in);
