// ctl.h: what ctlcheck adds to the engine: its file format.
#pragma once

#include "run.h"

// The token-net file.
bool readTokenNet(Scanner& in, Model& model);

// ctlcheck: plain CTL on the token-net file.
class TokenChecker : public Checker {
public:
    const char* program() const override { return "ctlcheck"; }
    const char* label() const override { return "CTL"; }
    bool read(Scanner& in, Model& model) override {
        return readTokenNet(in, model);
    }
};
