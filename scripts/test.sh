#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite; then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for
# a bounded time (fuzz/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
cmake --build build-asan -j "$(nproc)"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

fuzz/run.sh -t 30
