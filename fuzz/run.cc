// run.cc: the entry point of the whole-run targets run_ctlk, run_ctl and
// run_tctl.

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
    return fuzzRun(data, size);
}
