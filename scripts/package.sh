#!/usr/bin/env bash
# Builds the release preset (installing what is missing) and makes the Debian package in
# build/release/, e.g. build/release/kwbattle_0.1.0_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
cd build/release
cpack -G DEB
ls -1 "$PWD"/kwbattle_*.deb
