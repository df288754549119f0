#!/usr/bin/env bash
# Configures and builds everything into DIR (default: build) with the given build type.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
type="${2:-Release}"
shift 2 2>/dev/null || shift $# 
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
