#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite; then builds it once more
# with clang under AddressSanitizer and UndefinedBehaviorSanitizer, with the
# fuzz targets (build-fuzz/), runs the suite there, and each fuzz target for
# a bounded time from a fixed seed (fuzz/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)"

fuzz/run.sh -b
ctest --test-dir build-fuzz --output-on-failure -j "$(nproc)"
fuzz/run.sh -t 30 -s 1
