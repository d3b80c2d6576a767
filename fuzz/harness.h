// harness.h: what each program's harness offers the two kinds of target.
// symbolic.cc (with ctlk.cc or ctl.cc) and tctl.cc implement it; read.cc and
// run.cc are the libFuzzer entry points. A harness never exits and prints
// nothing on standard output.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a file of the program's format.
int fuzzRead(const std::uint8_t* data, std::size_t size);

// A whole run on a small text, from the reader to the last figure of the
// report, or to a refusal. Larger texts are rejected (-1: libFuzzer keeps
// them out of the corpus) so that each run stays within milliseconds.
int fuzzRun(const std::uint8_t* data, std::size_t size);
