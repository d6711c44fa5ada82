#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it. Options go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release kwbattle
exec build/release/kwbattle "$@"
