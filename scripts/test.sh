#!/usr/bin/env bash
# Builds everything with the sanitizers (installing what is missing) and runs every test, then the
# thread-touching tests under ThreadSanitizer and each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
export SDL_AUDIODRIVER=dummy
jobs=$(nproc 2>/dev/null || echo 2)
ctest --preset test --parallel "$jobs"

# The tests that run threads (tests/threads/) build alone into kw_thread_tests. TSan needs a fixed
# address layout on kernels with high mmap randomisation: run without randomisation where the
# system allows it.
scripts/setup.sh tsan kw_thread_tests
tsan_run=()
if setarch "$(uname -m)" -R true 2>/dev/null; then tsan_run=(setarch "$(uname -m)" -R); fi
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "${tsan_run[@]}" build/tsan/kw_thread_tests --gtest_brief=1

# Each fuzz target runs on a scratch copy of its seed corpus, so the tree's corpus never grows;
# a crashing input is kept in build/fuzz/artifacts.
fuzz_seconds=${KW_FUZZ_SECONDS:-5}
fuzz_targets=()
for source in tools/fuzz/*_fuzz.cpp; do
  [ -e "$source" ] && fuzz_targets+=("fuzz_$(basename "$source" _fuzz.cpp)")
done
((${#fuzz_targets[@]})) || exit 0
scripts/setup.sh fuzz "${fuzz_targets[@]}"
# The stores the targets write sync every commit: on a memory filesystem that costs nothing.
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build/fuzz/artifacts
for target in "${fuzz_targets[@]}"; do
  name=${target#fuzz_}
  [ -d "tools/fuzz/corpus/$name" ] || continue
  mkdir -p "$scratch/$name/corpus" "$scratch/$name/tmp"
  cp -R "tools/fuzz/corpus/$name/." "$scratch/$name/corpus/"
  if ! TMPDIR="$scratch/$name/tmp" "build/fuzz/tools/fuzz/$target" -max_total_time="$fuzz_seconds" \
      -artifact_prefix="build/fuzz/artifacts/$name-" "$scratch/$name/corpus" >"$scratch/$name/log" 2>&1; then
    tail -n 60 "$scratch/$name/log"
    echo "Fuzz target $target failed; its input is in build/fuzz/artifacts/"
    exit 1
  fi
  echo "$target: $(grep -E '^Done [0-9]+ runs' "$scratch/$name/log" || echo 'done')"
done
