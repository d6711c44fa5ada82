#!/usr/bin/env bash
# Builds the release preset if needed and prints every benchmark figure beside its target, on all
# the cores and pinned to two of them.
# Usage: bench/run.sh   (KW_BENCH_CORES=2-5 pins the "all cores" run too, KW_BENCH_TWO_CORES=2,3)
set -euo pipefail
cd "$(dirname "$0")/.."

all_cores="${KW_BENCH_CORES:-}"
pin=()
[ -n "$all_cores" ] && pin=(taskset -c "$all_cores")
# Two cores of those this shell may use, unless given.
two_cores="${KW_BENCH_TWO_CORES:-$("${pin[@]}" python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:2])))')}"

"${pin[@]}" scripts/setup.sh release kwbattle kw_bench >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The figures only; the app's own logs go to the error stream, away from the table.
filter='WholeBattle|BattleSizedFrame|StartToFirstFrame'
echo "Running the benchmarks on ${all_cores:-all cores}, then on cores $two_cores (a few minutes)..." >&2
"${pin[@]}" build/release/kw_bench --benchmark_filter="$filter" --benchmark_out="$out/all.json" \
  --benchmark_out_format=json >/dev/null 2>"$out/all.log" || { cat "$out/all.log" >&2; exit 1; }
taskset -c "$two_cores" build/release/kw_bench --benchmark_filter="$filter" --benchmark_out="$out/two.json" \
  --benchmark_out_format=json >/dev/null 2>"$out/two.log" || { cat "$out/two.log" >&2; exit 1; }

python3 bench/table.py "$out/all.json" "$out/two.json" "${all_cores:-all cores}" "cores $two_cores"
