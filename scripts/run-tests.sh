#!/usr/bin/env bash
# Runs every test through ctest.
set -euo pipefail
build=${1:-build}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
