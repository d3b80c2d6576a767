#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when missing.
set -euo pipefail
need=(g++ cmake make libbdd-dev libgtest-dev)
# the sanitized build and the fuzz targets: clang, and its libFuzzer and
# sanitizer runtimes
need+=(clang libclang-rt-dev)
missing=()
for pkg in "${need[@]}"; do
    dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
installMissing() {
    $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
installMissing || { $sudo apt-get update && installMissing; }
