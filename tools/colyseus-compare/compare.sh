#!/usr/bin/env bash
# Side-by-side relay throughput of kwrooms and a Colyseus relay room: each server alone on one core,
# its load generator on two others, the same clients and rates against both, then a rising rate to
# find each server's messages per second per core at the same relay p99. Loopback only; every run
# is bounded in clients and time. Uses the release build; builds nothing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

p99_ms=5
seconds=6
warmup=2
server_core=13
load_cores=11-12
max_clients=16000
# Below the services' flood limit (120 calls/s sustained), so that no client is closed for its rate.
max_rate=100
quick=0
kinds=(kwrooms colyseus)
kwrooms=${KWROOMS:-$root/build/release/server/kwrooms}
kwload=${KWROOMS_LOAD:-$root/build/release/tools/kwrooms-load/kwrooms-load}

usage() {
    cat <<EOF
usage: $0 [--p99 MS] [--seconds S] [--warmup S] [--server-core C] [--load-cores A-B] [--max-clients N] [--quick]
          [--only kwrooms|colyseus]
  Runs kwrooms ($kwrooms) and the Colyseus relay room, each pinned to core C (default $server_core),
  their load generators on cores A-B (default $load_cores), and prints the comparison as Markdown.
  Build first: cmake --preset release && cmake --build --preset release --target kwrooms kwrooms-load
  KWROOMS and KWROOMS_LOAD override the two programs' paths.
EOF
}

while [[ $# -gt 0 ]]; do
    case $1 in
        --p99) p99_ms=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --warmup) warmup=$2; shift 2 ;;
        --server-core) server_core=$2; shift 2 ;;
        --load-cores) load_cores=$2; shift 2 ;;
        --max-clients) max_clients=$2; shift 2 ;;
        --quick) quick=1; shift ;;
        --only) kinds=("$2"); shift 2 ;;
        -h | --help) usage; exit 0 ;;
        *) usage >&2; exit 2 ;;
    esac
done

case ${kinds[*]} in
    "kwrooms colyseus" | kwrooms | colyseus) ;;
    *) usage >&2; exit 2 ;;
esac
if [[ ${kinds[*]} != colyseus ]]; then
    for program in "$kwrooms" "$kwload"; do
        if [[ ! -x $program ]]; then
            echo "compare: $program is missing; build the release first (see --help)" >&2
            exit 2
        fi
    done
fi
for tool in node npm jq; do
    if ! command -v "$tool" >/dev/null; then
        echo "compare: $tool is needed" >&2
        exit 2
    fi
done

echo "compare: installing the Colyseus side (npm ci)" >&2
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

work=$(mktemp -d "${TMPDIR:-/tmp}/colyseus-compare.XXXXXX")
server_pid=
stop_server() {
    if [[ -n $server_pid ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
        server_pid=
    fi
}
trap 'stop_server; rm -rf "$work"' EXIT
# The whole comparison has one time bound.
deadline=$((SECONDS + 45 * 60))

free_port() {
    node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})'
}

# Starts one server pinned to its core and waits for its ready line.
start_server() {
    local kind=$1 port=$2 log=$work/$1-server.log
    case $kind in
        kwrooms)
            KWROOMS_TICKET_KEY=$(od -An -N32 -tx1 /dev/urandom | tr -d ' \n') \
                taskset -c "$server_core" "$kwrooms" --port "$port" --bind 127.0.0.1 >"$log" 2>&1 &
            ;;
        colyseus)
            NODE_ENV=production taskset -c "$server_core" node "$here/relay-server.mjs" --port "$port" \
                --bind 127.0.0.1 >"$log" 2>&1 &
            ;;
    esac
    server_pid=$!
    for _ in $(seq 150); do
        grep -q "listening on" "$log" 2>/dev/null && return 0
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "compare: $kind did not start; its log:" >&2
    cat "$log" >&2
    exit 1
}

# Runs one load and prints "relayed p50 p99 max server_cpu connected load_cpu" (ms, cores).
run_load() {
    local kind=$1 port=$2 clients=$3 rate=$4 out=$work/load.out
    local ramp=$((30 + clients / 100))
    local bound=$((ramp + 60 + 3 * (seconds + warmup)))
    local common=(--host 127.0.0.1 --port "$port" --clients "$clients" --seconds "$seconds" --rate "$rate"
        --ramp-seconds "$ramp" --server-pid "$server_pid")
    case $kind in
        kwrooms) /usr/bin/time -o "$work/time" -f "%U %S %e" timeout "$bound" taskset -c "$load_cores" \
            "$kwload" "${common[@]}" --threads 2 >"$out" 2>"$work/load.err" || true ;;
        colyseus) /usr/bin/time -o "$work/time" -f "%U %S %e" timeout "$bound" taskset -c "$load_cores" \
            node "$here/load.mjs" "${common[@]}" --threads 2 --warmup "$warmup" --json >"$out" 2>"$work/load.err" || true ;;
    esac
    local load_cpu
    load_cpu=$(awk '/^[0-9.]+ [0-9.]+ [0-9.]+$/ { if ($3 > 0) printf "%.2f", ($1 + $2) / $3 }' "$work/time")
    "parse_$kind" "$out" "${load_cpu:-0}"
}

parse_colyseus() {
    jq -r --arg load "$2" 'select(.server == "colyseus") |
        "\(.messagesPerSecond|floor) \(.p50Ms) \(.p99Ms) \(.maxMs) \(.serverCpuCores) \(.connected) \($load)"' "$1" |
        tail -1 | grep . || echo "0 0 0 0 0 0 $2"
}

parse_kwrooms() {
    awk -v load="$2" '
        /^connected clients:/ { connected = $3 }
        /^messages:/ { if (match($0, /received [0-9]+ \(([0-9]+)\/s\)/)) { s = substr($0, RSTART, RLENGTH);
                                 gsub(/.*\(|\/s\)/, "", s); relayed = s } }
        /^relay latency:/ { gsub(/,/, ""); p50 = $4; p99 = $7; max = $10 }
        /^server cpu:/ { s = $0; sub(/.*under load /, "", s); sub(/%.*/, "", s); cpu = s / 100 }
        END { printf "%d %s %s %s %s %d %s\n", relayed, p50 + 0, p99 + 0, max + 0, cpu + 0, connected, load }' "$1"
}

# One measured step on a fresh server; sets $line to "kind clients rate relayed p50 p99 max cpu connected
# load_cpu". Not run in a subshell, so that the exit trap always knows the server to stop.
line=
step() {
    local kind=$1 clients=$2 rate=$3 port figures
    port=$(free_port)
    start_server "$kind" "$port"
    figures=$(run_load "$kind" "$port" "$clients" "$rate")
    stop_server
    line="$kind $clients $rate $figures"
}

# Files the step in $line under its server: the most relayed within the p99, the most relayed without
# loss, and the offered rates that were not relayed within the p99.
more_than() { # line, earlier line (may be empty) -> 0 when line relayed more
    [[ -z $2 ]] || awk -v other="$2" '{ split(other, f, " "); exit !($4 > f[4]) }' <<<"$1"
}

judge() {
    local kind=$1 offered=$2
    if relays_all "$line"; then
        more_than "$line" "${peak[$kind]:-}" && peak[$kind]=$line
        if within_p99 "$line"; then
            more_than "$line" "${best[$kind]:-}" && best[$kind]=$line
            return 0
        fi
    fi
    over_p99[$kind]="${over_p99[$kind]:-} $offered"
}

# The lowest offered rate above the best step's that was not relayed within the p99, if any.
first_over() {
    local kind=$1 low
    low=$(awk '{ print $2 * $3 }' <<<"${best[$kind]}")
    awk -v low="$low" '{ for (i = 1; i <= NF; i++) if ($i > low && (min == "" || $i < min)) min = $i }
        END { if (min != "") print min }' <<<"${over_p99[$kind]:-}"
}

relays_all() { # step line -> 0 when every client connected and the offered load was relayed
    awk '{ exit !($9 == $2 && $4 >= 0.98 * $2 * $3) }' <<<"$1"
}

within_p99() {
    awk -v p99="$p99_ms" '{ exit !($6 <= p99) }' <<<"$1"
}

row() {
    awk '{
        offered = $2 * $3; per_cpu = ($8 > 0) ? $4 / $8 : 0
        printf "| %s | %d | %g | %d | %d | %.2f | %.2f | %.2f | %.0f%% | %.0f | %.0f%% |\n",
            $1, $2, $3, offered, $4, $5, $6, $7, 100 * $8, per_cpu, 100 * $10 }' <<<"$1"
}

header() {
    echo "| server | clients | calls/s per client | offered msg/s | relayed msg/s | p50 ms | p99 ms | max ms |" \
        "server CPU | relayed per CPU-second | load CPU |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|"
}

# The rising load: total offered messages per second; clients grow with it so that no client goes past
# a battle's busiest rate (the services close a client above 120 calls/s sustained).
ladder=(1000 2000 4000 8000 16000 32000 64000 128000 256000 512000 1024000 1600000)
[[ $quick == 1 ]] && ladder=(2000 8000 32000 128000 512000)
clients_for() {
    local clients=$(($1 / 20))
    ((clients < 200)) && clients=200
    ((clients > max_clients)) && clients=$max_clients
    echo $((clients / 2 * 2))
}

# Rounds an offered rate so that it splits into an even number of clients at a whole rate each.
whole_offered() {
    local offered=$1 unit=400
    ((offered / 20 > max_clients)) && unit=$max_clients
    echo $((offered / unit * unit))
}

echo "## Same workload on both (server on core $server_core, load on cores $load_cores, $seconds s each)"
echo
header
for workload in "2000 2" "2000 5"; do
    read -r clients rate <<<"$workload"
    for kind in "${kinds[@]}"; do
        step "$kind" "$clients" "$rate"
        row "$line"
    done
done
echo

echo "## Rising rate until messages are lost"
echo
header
# Per server: the step of most relayed messages within the p99, and the one of most relayed messages.
declare -A best=() peak=() done_kind=() over_p99=()
for offered in "${ladder[@]}"; do
    for kind in "${kinds[@]}"; do
        [[ -n ${done_kind[$kind]:-} ]] && continue
        if ((SECONDS > deadline)); then
            echo "compare: time bound reached" >&2
            break 2
        fi
        clients=$(clients_for "$offered")
        if ((offered > clients * max_rate)); then
            echo "compare: $offered msg/s would need more than $max_rate calls/s from $clients clients" >&2
            break 2
        fi
        rate=$(awk -v o="$offered" -v c="$clients" 'BEGIN { printf "%g", o / c }')
        step "$kind" "$clients" "$rate"
        row "$line"
        judge "$kind" "$offered"
        relays_all "$line" || done_kind[$kind]=1
    done
    [[ ${#done_kind[@]} == "${#kinds[@]}" ]] && break
done
# Two halvings (on a log scale) of the gap between the last offered rate within the p99 and the first
# above it sharpen the figure that the comparison is about.
for _ in 1 2; do
    for kind in "${kinds[@]}"; do
        [[ -n ${best[$kind]:-} ]] || continue
        high=$(first_over "$kind")
        [[ -n $high ]] || continue
        ((SECONDS <= deadline)) || break 2
        low=$(awk '{ print $2 * $3 }' <<<"${best[$kind]}")
        offered=$(whole_offered "$(awk -v a="$low" -v b="$high" 'BEGIN { printf "%d", sqrt(a * b) }')")
        ((offered > low && offered < high)) || continue
        clients=$(clients_for "$offered")
        rate=$(awk -v o="$offered" -v c="$clients" 'BEGIN { printf "%g", o / c }')
        step "$kind" "$clients" "$rate"
        row "$line"
        judge "$kind" "$offered"
    done
done
echo

relayed() { awk '{ print $4 }' <<<"${1:-x 0 0 0}"; }
per_cpu() { awk '{ printf "%.0f", ($8 > 0) ? $4 / $8 : 0 }' <<<"${1:-x 0 0 0 0 0 0 0}"; }
echo "## Messages per second per core"
echo
echo "| server | relayed msg/s on one core at p99 <= $p99_ms ms | most relayed msg/s without loss |" \
    "relayed per CPU-second there |"
echo "|---|---|---|---|"
for kind in "${kinds[@]}"; do
    echo "| $kind | $(relayed "${best[$kind]:-}") | $(relayed "${peak[$kind]:-}") | $(per_cpu "${peak[$kind]:-}") |"
done
if [[ ${#kinds[@]} == 2 ]]; then
    echo
    awk -v k="$(relayed "${best[kwrooms]:-}")" -v c="$(relayed "${best[colyseus]:-}")" \
        -v kp="$(per_cpu "${peak[kwrooms]:-}")" -v cp="$(per_cpu "${peak[colyseus]:-}")" 'BEGIN {
        if (c > 0) printf "kwrooms / Colyseus at p99 <= '"$p99_ms"' ms: %.1f times\n", k / c
        else print "kwrooms / Colyseus at p99 <= '"$p99_ms"' ms: Colyseus passed no step"
        if (cp > 0) printf "kwrooms / Colyseus per CPU-second: %.1f times\n", kp / cp }'
fi
