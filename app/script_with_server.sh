#!/usr/bin/env bash
# Plays a script in the headless configurator against a fresh reference server on a free
# loopback port, over an empty data folder in WORKDIR:
#   script_with_server.sh SERVER_PROGRAM CATALOGUE_DIR PROGRAM SCRIPT CONTENT_DIR WORKDIR
set -euo pipefail
server=$1 catalogue=$2 program=$3 script=$4 content=$5 workdir=$6
rm -rf "$workdir"
mkdir -p "$workdir/store"
"$server" --listen 127.0.0.1:0 --db "sqlite:$workdir/server.db" --store "$workdir/store" \
  --catalogue "$catalogue" --log "$workdir/server.log" >"$workdir/server.out" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true' EXIT
url=""
for _ in $(seq 100); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$workdir/server.out" | head -1 || true)
  [ -n "$url" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$url" ]; then
  echo "the reference server did not start:" >&2
  cat "$workdir/server.out" >&2
  exit 1
fi
cd "$workdir"
"$program" --headless --script "$script" --data-dir "$workdir/data" --content-dir "$content" \
  --production-server "$url"
