# Starts the reference server for a scripted run; sourced by the script runners.
#
#   start_server SERVER STORE CATALOGUE DIR   sets server_pid and address (http://127.0.0.1:PORT)
#   stop_server                               stops it (also safe when none runs)
#
# Each server listens on a free loopback port and keeps its database and logs in DIR, so what
# one run stores (an account, a build) is not there for the next.
server_pid=""
address=""

stop_server() {
  [ -n "$server_pid" ] || return 0
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

start_server() {
  local server=$1 store=$2 catalogue=$3 dir=$4
  "$server" --listen 127.0.0.1:0 --db "sqlite:$dir/server.db" --store "$store" \
    --catalogue "$catalogue" --log "$dir/server.log" >"$dir/server.out" 2>&1 &
  server_pid=$!
  address=""
  for _ in $(seq 1 200); do
    address=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$dir/server.out" | head -1 || true)
    [ -n "$address" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$address" ]; then
    echo "the reference server did not start:" >&2
    cat "$dir/server.out" >&2
    exit 1
  fi
}
