#!/usr/bin/env bash
# Measures kwservices with kwservices-load on this machine (release build, loopback only): the
# server pinned to one core, the load on two others, first with its SQLite store in a temporary
# folder, then with a temporary PostgreSQL cluster (run as the system user "postgres" on a core
# of its own). For each store and workload it finds the highest rate whose p99 stays under 10 ms
# and prints one table row, beside the closed-loop saturation figures. The SQLite file lives in a
# temporary folder under STORE_DIR (default: TMPDIR, or /tmp), and so does the PostgreSQL
# cluster: on a disk the stores' fsyncs are in the figures, on /dev/shm only their CPU is.
#
#   tools/kwservices-load/bench.sh [stores...]      (default: sqlite postgres)
#   CONNECTIONS=64 PLAYERS=10000 SECONDS_MEASURED=5 SERVER_CORE=13 LOAD_CORES=11-12 DB_CORE=14 \
#   BUILD_CORES=1-10 SERVER_THREADS=1 SERVER_WORKERS=2 tools/kwservices-load/bench.sh sqlite
set -euo pipefail

cd "$(dirname "$0")/../.."
stores=("$@")
[ ${#stores[@]} -gt 0 ] || stores=(sqlite postgres)
connections=${CONNECTIONS:-64}
players=${PLAYERS:-10000}
seconds=${SECONDS_MEASURED:-5}
server_core=${SERVER_CORE:-13}
load_cores=${LOAD_CORES:-11-12}
db_core=${DB_CORE:-14}
build_cores=${BUILD_CORES:-1-10}
server_threads=${SERVER_THREADS:-1}
server_workers=${SERVER_WORKERS:-2}
p99_limit_ms=10
store_dir=${STORE_DIR:-${TMPDIR:-/tmp}}
pg_bin=/usr/lib/postgresql/15/bin

cmake --preset release >/dev/null
taskset -c "$build_cores" cmake --build build/release --parallel 3 --target kwservices kwservices-load >/dev/null
kwservices=$PWD/build/release/server/kwservices
load=$PWD/build/release/tools/kwservices-load/kwservices-load

ulimit -n "$(ulimit -Hn)"

work=$(mktemp -d -t kwservices-bench-XXXXXX)
server_pid=
pg_pid=
pg_runner=
stop_server() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
        server_pid=
    fi
}
stop_postgres() {
    if [ -n "$pg_pid" ]; then
        kill -INT "$pg_pid" 2>/dev/null || true  # a fast shutdown
        wait "$pg_runner" 2>/dev/null || true
        pg_pid=
    fi
}
sqlite_dir=$(mktemp -d -p "$store_dir" kwservices-bench-store-XXXXXX)
chmod 711 "$sqlite_dir"
trap 'stop_server; stop_postgres; rm -rf "$work" "$sqlite_dir"' EXIT

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

wait_for() {
    local pattern=$1 log=$2 what=$3
    for _ in $(seq 200); do
        grep -q "$pattern" "$log" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "$what did not start:" >&2
    cat "$log" >&2
    return 1
}

# A fresh cluster in a folder the user "postgres" owns (its parent lets that user through), on loopback only, with the default
# durability (fsync on, synchronous commits) so that its figures are those of a real database.
start_postgres() {
    local port=$1
    local folder="$sqlite_dir/pg"
    rm -rf "$folder"
    mkdir -p "$folder"
    chown postgres "$folder"
    runuser -u postgres -- "$pg_bin/initdb" -D "$folder/data" -A trust -U kw >"$work/initdb.log" 2>&1
    taskset -c "$db_core" runuser -u postgres -- "$pg_bin/postgres" -D "$folder/data" -p "$port" -k "$folder" \
        -c listen_addresses=127.0.0.1 -c max_connections=200 >"$work/postgres.log" 2>&1 &
    pg_runner=$!
    wait_for "ready to accept connections" "$work/postgres.log" "PostgreSQL"
    # runuser stays the parent: the server's own process is the one to stop.
    pg_pid=$(head -1 "$folder/data/postmaster.pid")
}

# A fresh server and store for every run, so that no run meets another's data.
start_server() {
    local store=$1 port=$2
    local store_args=(--store "sqlite:$sqlite_dir/kwservices.sqlite") environment=()
    rm -f "$sqlite_dir"/kwservices.sqlite*
    if [ "$store" = postgres ]; then
        stop_postgres
        local pg_port
        pg_port=$(free_port)
        start_postgres "$pg_port"
        # From the environment, as a real deployment's connection text with its password would be.
        environment=("KWSERVICES_STORE=postgres:host=127.0.0.1 port=$pg_port user=kw dbname=postgres")
        store_args=()
    fi
    # For the set-up only: the password hash at its lowest cost and no limit on account creation,
    # both out of every measured figure.
    env "${environment[@]}" taskset -c "$server_core" "$kwservices" --port "$port" --hash-cost min \
        --account-limit 0 --threads "$server_threads" --workers "$server_workers" "${store_args[@]}" \
        >"$work/kwservices.log" 2>&1 &
    server_pid=$!
    wait_for "listening on" "$work/kwservices.log" "kwservices"
}

# One run of the generator; its report in $work/load.out.
run_load() {
    local store=$1 workload=$2 rate=$3
    local port
    port=$(free_port)
    start_server "$store" "$port"
    taskset -c "$load_cores" "$load" --workload "$workload" --connections "$connections" --players "$players" \
        --rate "$rate" --seconds "$seconds" --threads 2 --sources 64 --port "$port" --server-pid "$server_pid" \
        >"$work/load.out" 2>"$work/load.err" || true
    stop_server
}

rate_of() { sed -n 's/^requests: [0-9]* answered in [0-9.]* s (\([0-9]*\)\/s).*/\1/p' "$work/load.out"; }
p99_of() { sed -n 's/^latency: p50 [0-9.]* ms, p99 \([0-9.]*\) ms.*/\1/p' "$work/load.out"; }
row_of() {
    local p50 p99 max cpu
    p50=$(sed -n 's/^latency: p50 \([0-9.]*\) ms.*/\1/p' "$work/load.out")
    p99=$(p99_of)
    max=$(sed -n 's/^latency: .*max \([0-9.]*\) ms.*/\1/p' "$work/load.out")
    cpu=$(sed -n 's/^server cpu: \([0-9.]*%\).*/\1/p' "$work/load.out")
    echo "$(rate_of) | $p50 | $p99 | $max | $cpu"
}
# The run was clean (every request 2xx), met the limit and kept up with the rate asked.
passes() {
    local asked=$1
    local got p99
    got=$(rate_of)
    p99=$(p99_of)
    [ -n "$got" ] && [ -n "$p99" ] || return 1
    grep -q ', 0 other;' "$work/load.out" || return 1
    ! grep -q '^failures:' "$work/load.out" || return 1
    python3 -c "import sys; sys.exit(0 if $p99 < $p99_limit_ms and $got >= 0.97 * $asked else 1)"
}

echo "kwservices $(git rev-parse --short HEAD) on $(nproc) cores ($(lscpu | sed -n 's/^Model name: *//p')); server on core $server_core with $server_threads I/O thread(s) and $server_workers worker(s), generator on $load_cores, $connections connections, $seconds s per run, $players players on the board for reads; stores in $store_dir; kwservices runs with --hash-cost min and --account-limit 0 (set-up only); load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| store | workload | closed loop: req/s, p50 ms, p99 ms, max ms, server CPU | highest rate at p99 < $p99_limit_ms ms: req/s, p50 ms, p99 ms, max ms, server CPU |"
echo "|---|---|---|---|"
for store in "${stores[@]}"; do
    for workload in saves reads; do
        run_load "$store" "$workload" 0
        saturated=$(rate_of)
        closed=$(row_of)
        if [ -z "$saturated" ]; then
            echo "| $store | $workload | failed: $(head -c 300 "$work/load.out" | tr '\n' ' ') | |"
            sed -n '/^failures:/,$p' "$work/load.out" >&2
            continue
        fi
        # Bisection over paced rates between a tenth of saturation and a little above it.
        low=$((saturated / 10))
        high=$((saturated * 21 / 20))
        best="none under the limit above $low/s"
        for _ in 1 2 3 4 5 6 7; do
            mid=$(((low + high) / 2))
            run_load "$store" "$workload" "$mid"
            if passes "$mid"; then
                low=$mid
                best="$(row_of) (asked $mid/s)"
            else
                high=$mid
            fi
            echo "  $store $workload at $mid/s: $(row_of)" >&2
        done
        echo "| $store | $workload | $closed | $best |"
    done
    stop_postgres
done
