#!/usr/bin/env bash
# The reference server under load: wrk against "list_configs" (the public list) and "login"
# on loopback for 10 seconds each, with SQLite and with PostgreSQL, beside a bare cpp-httplib
# handler that answers a constant: once with the library's defaults ("constant") and once
# with the server's listen backlog and keep-alive count ("constant-tuned"). Prints requests
# per second, latency percentiles and the ratio to the bare handler with the defaults.
#
#   bench/server_bench.sh [SECONDS] [CONNECTIONS] [SERVER_THREADS]
#
# Needs a build (cmake --build --preset default) and wrk (scripts/setup installs it).
set -euo pipefail
cd "$(dirname "$0")/.."

DURATION=${1:-10}
CONNECTIONS=${2:-16}
WRK_THREADS=4
SERVER_THREADS=${3:-64}
BIN=build/server

for tool in wrk curl; do
  command -v "$tool" >/dev/null || { echo "server_bench: $tool is missing (scripts/setup)" >&2; exit 1; }
done
[ -x "$BIN/configurator-server" ] && [ -x "$BIN/server-bench-constant" ] ||
  { echo "server_bench: build first (cmake --build --preset default)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/server-bench.XXXXXX)
PIDS=()
source server/tools/throwaway-postgres.sh
cleanup() {
  for p in "${PIDS[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  throwaway_postgres_stop
  rm -rf "$WORK"
}
trap cleanup EXIT

free_port() { throwaway_postgres_free_port; }

# Waits until the program has written its "listening" line.
wait_listening() {
  for _ in $(seq 1 200); do
    grep -q "listening on" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "server_bench: server did not start:" >&2
  cat "$1" >&2
  return 1
}

post_script() {  # file body
  cat >"$1" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = [[$2]]
LUA
}

LIST_BODY='{"command":"list_configs", "parameters":{"type":"public", "currency_code":"AUD"}, "token":""}'
LOGIN_BODY='{"command":"login", "parameters":{"login":"bench@example.com", "password":"bench-password"}}'
post_script "$WORK/list.lua" "$LIST_BODY"
post_script "$WORK/login.lua" "$LOGIN_BODY"

RESULTS="$WORK/results"
: >"$RESULTS"

# run_wrk NAME URL SCRIPT
run_wrk() {
  local out="$WORK/$1.wrk"
  wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --latency -s "$3" "$2" >"$out"
  local rps p50 p75 p90 p99 errors
  rps=$(awk '/^Requests\/sec:/ {print $2}' "$out")
  p50=$(awk '$1=="50%" {print $2}' "$out")
  p75=$(awk '$1=="75%" {print $2}' "$out")
  p90=$(awk '$1=="90%" {print $2}' "$out")
  p99=$(awk '$1=="99%" {print $2}' "$out")
  errors=$(awk '/Non-2xx or 3xx responses:/ {print $5}' "$out")
  echo "$1 $rps $p50 $p75 $p90 $p99 ${errors:-0}" >>"$RESULTS"
}

start_server() {  # NAME DB -> sets URL
  local port log
  port=$(free_port)
  log="$WORK/$1.out"
  "$BIN/configurator-server" --listen "127.0.0.1:$port" --db "$2" --store "$WORK/store" \
    --catalogue server/testdata/catalogue --threads "$SERVER_THREADS" --log "$WORK/$1.requests" \
    >"$log" 2>"$WORK/$1.err" &
  PIDS+=($!)
  wait_listening "$log"
  URL="http://127.0.0.1:$port/"
  curl -s -o /dev/null -X POST "$URL" -d '{"command":"create_user", "parameters":{"first_name":"B", "last_name":"B", "email":"bench@example.com", "password":"bench-password"}}'
}

mkdir -p "$WORK/store"

# The bare handler.
port=$(free_port)
"$BIN/server-bench-constant" "$port" "$SERVER_THREADS" >"$WORK/constant.out" 2>&1 &
PIDS+=($!)
wait_listening "$WORK/constant.out"
run_wrk constant "http://127.0.0.1:$port/" "$WORK/list.lua"

# The same with the configurator server's backlog and keep-alive count.
port=$(free_port)
"$BIN/server-bench-constant" "$port" "$SERVER_THREADS" 1024 100 >"$WORK/constant-tuned.out" 2>&1 &
PIDS+=($!)
wait_listening "$WORK/constant-tuned.out"
run_wrk constant-tuned "http://127.0.0.1:$port/" "$WORK/list.lua"

start_server sqlite "sqlite:$WORK/bench.db"
run_wrk sqlite-list_configs "$URL" "$WORK/list.lua"
run_wrk sqlite-login "$URL" "$WORK/login.lua"

if throwaway_postgres_start >/dev/null; then
  start_server postgresql "$SCOOTER_TEST_PG"
  run_wrk postgresql-list_configs "$URL" "$WORK/list.lua"
  run_wrk postgresql-login "$URL" "$WORK/login.lua"
else
  echo "server_bench: no PostgreSQL cluster; PostgreSQL rows left out" >&2
fi

echo "wrk: $WRK_THREADS threads, $CONNECTIONS connections, ${DURATION}s per row; servers: $SERVER_THREADS threads"
awk -v base="$(awk '$1=="constant" {print $2}' "$RESULTS")" '
  BEGIN { printf "%-26s %12s %9s %9s %9s %9s %8s %8s\n", "target", "requests/s", "p50", "p75", "p90", "p99", "non-2xx", "ratio" }
  { printf "%-26s %12s %9s %9s %9s %9s %8s %8.4f\n", $1, $2, $3, $4, $5, $6, $7, $2 / base }' "$RESULTS"
