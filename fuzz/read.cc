// read.cc: the entry point of the reader targets read_ctlk, read_ctl and
// read_tctl.

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
    return fuzzRead(data, size);
}
