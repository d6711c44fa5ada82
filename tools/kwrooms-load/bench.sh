#!/usr/bin/env bash
# Measures kwrooms with kwrooms-load on this machine (release build, loopback only) and prints one
# table row per client count: the node pinned to one core, the load on two others, so that the
# node's CPU share is of one core and the load generator never competes with it.
#
#   tools/kwrooms-load/bench.sh [client counts...]      (default: 1000 5000 10000 19900 50000)
#   SECONDS_OF_CALLS=20 RATE=2 SERVER_CORE=13 LOAD_CORES=11-12 BUILD_CORES=1-14 tools/kwrooms-load/bench.sh 5000
set -euo pipefail

cd "$(dirname "$0")/../.."
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 5000 10000 19900 50000)
seconds=${SECONDS_OF_CALLS:-10}
rate=${RATE:-2}
server_core=${SERVER_CORE:-13}
load_cores=${LOAD_CORES:-11-12}
build_cores=${BUILD_CORES:-1-14}

cmake --preset release >/dev/null
taskset -c "$build_cores" cmake --build build/release --parallel 3 --target kwrooms kwrooms-load >/dev/null
kwrooms=build/release/server/kwrooms
load=build/release/tools/kwrooms-load/kwrooms-load

# Each connection is an open file on both sides.
ulimit -n "$(ulimit -Hn)"
files=$(ulimit -n)

work=$(mktemp -d -t kwrooms-bench-XXXXXX)
server_pid=
stop_server() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
        server_pid=
    fi
}
trap 'stop_server; rm -rf "$work"' EXIT

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start_server() {
    local port=$1
    taskset -c "$server_core" "$kwrooms" --port "$port" >"$work/kwrooms.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        grep -q "listening on" "$work/kwrooms.log" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "kwrooms did not start:" >&2
    cat "$work/kwrooms.log" >&2
    return 1
}

# The value after `label` on the report's line that starts with `line`.
field() {
    local line=$1 label=$2
    grep "^$line" "$work/load.out" | sed -n "s/.*$label \([0-9.]*[ a-zA-Z%/]*\).*/\1/p" | head -1 | sed 's/[ ,]*$//'
}

echo "| clients | connected | paired | calls sent/s | calls received/s | p50 | p99 | max | server CPU idle | server CPU under load | server KiB/conn idle | server KiB/conn under load |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
for clients in "${counts[@]}"; do
    if [ $((clients + 64)) -gt "$files" ]; then
        echo "| $clients | skipped: $files open files allowed per process (ulimit -Hn) |"
        continue
    fi
    port=$(free_port)
    start_server "$port"
    taskset -c "$load_cores" "$load" --clients "$clients" --seconds "$seconds" --rate "$rate" --threads 2 \
        --sources 4 --port "$port" --server-pid "$server_pid" >"$work/load.out" 2>"$work/load.err" || true
    stop_server
    connected=$(grep '^connected clients:' "$work/load.out" | awk '{print $3}')
    paired=$(grep '^paired clients:' "$work/load.out" | awk '{print $3}')
    sent=$(grep '^messages:' "$work/load.out" | sed -n 's/.*sent [0-9]* (\([0-9]*\)\/s).*/\1/p')
    received=$(grep '^messages:' "$work/load.out" | sed -n 's/.*received [0-9]* (\([0-9]*\)\/s).*/\1/p')
    p50=$(field "relay latency" p50)
    p99=$(field "relay latency" p99)
    max=$(field "relay latency" max)
    cpu_idle=$(grep '^server cpu:' "$work/load.out" | sed -n 's/.*idle \([0-9.]*%\).*/\1/p')
    cpu_load=$(grep '^server cpu:' "$work/load.out" | sed -n 's/.*under load \([0-9.]*%\).*/\1/p')
    kib_idle=$(grep '^server memory:' "$work/load.out" | sed -n 's/.*idle [0-9.]* MiB, \([0-9.-]*\) KiB.*/\1/p')
    kib_load=$(grep '^server memory:' "$work/load.out" | sed -n 's/.*under load [0-9.]* MiB, \([0-9.-]*\) KiB.*/\1/p')
    echo "| $clients | $connected | $paired | $sent | $received | $p50 | $p99 | $max | $cpu_idle | $cpu_load | $kib_idle | $kib_load |"
    if grep -q '^failures:' "$work/load.out"; then
        echo "$clients clients:" >&2
        sed -n '/^failures:/,$p' "$work/load.out" >&2
        # What the node said of the connections it closed, by reason.
        sed -n 's/.*closing client [0-9]*: /  node closed: /p' "$work/kwrooms.log" | sort | uniq -c >&2
    fi
done
