# Sourced by scripts/test and the server benchmark: starts a throwaway PostgreSQL cluster on
# 127.0.0.1 in a temporary folder and stops it again.
#
#   throwaway_postgres_start   # sets SCOOTER_TEST_PG=postgresql://postgres@127.0.0.1:PORT/postgres
#   throwaway_postgres_stop    # stops the cluster and removes its folder (safe to call twice)
#
# The cluster trusts local connections on loopback only; it lives for one run. As root the
# cluster runs as the "postgres" user, which Debian's postgresql package creates.

throwaway_postgres_bin() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$d" ] && [ -x "$d/initdb" ] && echo "$d"
}

# A port nothing listens on (connecting is refused), below the kernel's ephemeral range so an
# outgoing connection cannot hold it.
throwaway_postgres_free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 12000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

throwaway_postgres_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

throwaway_postgres_start() {
  local bin port
  bin=$(throwaway_postgres_bin) || { echo "throwaway-postgres: no PostgreSQL server binaries" >&2; return 1; }
  THROWAWAY_PG_DIR=$(mktemp -d /tmp/throwaway-pg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$THROWAWAY_PG_DIR"; fi
  throwaway_postgres_as_owner "$bin/initdb" -D "$THROWAWAY_PG_DIR/data" -U postgres \
    --auth=trust --encoding=UTF8 --no-locale >"$THROWAWAY_PG_DIR/initdb.log" 2>&1 ||
    { cat "$THROWAWAY_PG_DIR/initdb.log" >&2; return 1; }
  for _ in 1 2 3 4 5; do
    port=$(throwaway_postgres_free_port) || return 1
    if throwaway_postgres_as_owner "$bin/pg_ctl" -D "$THROWAWAY_PG_DIR/data" -w -t 60 \
      -l "$THROWAWAY_PG_DIR/server.log" \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $THROWAWAY_PG_DIR -c fsync=off -c max_connections=200" \
      start >/dev/null 2>&1; then
      THROWAWAY_PG_BIN=$bin
      export SCOOTER_TEST_PG="postgresql://postgres@127.0.0.1:$port/postgres"
      echo "throwaway-postgres: running at $SCOOTER_TEST_PG"
      return 0
    fi
  done
  cat "$THROWAWAY_PG_DIR/server.log" >&2
  return 1
}

throwaway_postgres_stop() {
  if [ -n "${THROWAWAY_PG_DIR:-}" ] && [ -d "$THROWAWAY_PG_DIR" ]; then
    if [ -n "${THROWAWAY_PG_BIN:-}" ]; then
      throwaway_postgres_as_owner "$THROWAWAY_PG_BIN/pg_ctl" -D "$THROWAWAY_PG_DIR/data" -m fast \
        -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$THROWAWAY_PG_DIR"
  fi
  THROWAWAY_PG_DIR=""
}
