#!/usr/bin/env bash
# Builds everything with the sanitizers (installing what is missing) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
export SDL_AUDIODRIVER=dummy
jobs=$(nproc 2>/dev/null || echo 2)
ctest --preset test --parallel "$jobs"
