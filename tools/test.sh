#!/usr/bin/env bash
# Runs the test suite of a build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
cd "$dir"
ctest --output-on-failure -j "$(nproc)"
