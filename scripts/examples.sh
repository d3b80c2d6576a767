#!/usr/bin/env bash
# Sets up, builds and runs the three checkers on the bundled examples.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target ctlkcheck ctlcheck tctlcheck
for net in examples/ctlkcheck/*.net; do
    echo "== ctlkcheck $net"
    build/ctlk/ctlkcheck "$net"
done
for net in examples/ctlcheck/*.net; do
    echo "== ctlcheck $net"
    build/ctl/ctlcheck "$net"
done
for net in examples/tctlcheck/*.net; do
    echo "== tctlcheck $net"
    echo "$net" | build/tctl/tctlcheck
done
