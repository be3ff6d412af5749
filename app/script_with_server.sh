#!/usr/bin/env bash
# Plays a script in the headless configurator against the reference server, both over fresh
# folders in WORKDIR: each run has a server of its own on a free loopback port, stopped
# afterwards.
#
#   script_with_server.sh CONFIGURATOR SERVER SCRIPT CONTENT STORE CATALOGUE WORKDIR [SIZE...]
#
# With sizes (WIDTHxHEIGHT) the script is played once per size, in WORKDIR/WIDTHxHEIGHT. A
# script whose first line is "# args: ..." is played with those arguments added.
set -euo pipefail
program=$1 server=$2 script=$3 content=$4 store=$5 catalogue=$6 workdir=$7
shift 7
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=("")

rm -rf "$workdir"
mkdir -p "$workdir"
source "$(dirname "$0")/reference_server.sh"
trap stop_server EXIT

# A script may start a promotion on its server: a line "# promo: CODE BANNER" (a picture of
# the store's "banners/").
promo=$(sed -n 's/^# promo: //p' "$script" | head -1)
# ... and choose the build of the week among the server's builds by name: "# week: NAME".
week=$(sed -n 's/^# week: //p' "$script" | head -1)

for size in "${sizes[@]}"; do
  run="$workdir/${size:-run}"
  mkdir -p "$run"
  start_server "$server" "$store" "$catalogue" "$run"
  if [ -n "$promo" ]; then
    read -r promo_code promo_banner <<<"$promo"
    "$(dirname "$0")/../scripts/start-promo" "$server" "sqlite:$run/server.db" \
      "$address/files/banners/$promo_banner" "$promo_code" >/dev/null
  fi
  if [ -n "$week" ]; then
    week_id=$("$server" builds --db "sqlite:$run/server.db" |
      awk -F '\t' -v name="$week" '$NF == name { print $1; exit }')
    if [ -z "$week_id" ]; then
      echo "$script: the server has no build \"$week\" for the week" >&2
      exit 1
    fi
    "$server" week --db "sqlite:$run/server.db" --id "$week_id" >/dev/null
  fi
  args=(--headless --script "$script" --data-dir "$run/data" --content-dir "$content"
        --production-server "$address")
  [ -n "$size" ] && args+=(--width "${size%x*}" --height "${size#*x}")
  # A script may ask for settings of its own on a first line "# args: --SETTING VALUE ...".
  own=()
  read -r -a own < <(sed -n '1s/^# args: //p' "$script") || true
  args+=("${own[@]}")
  if ! (cd "$run" && "$program" "${args[@]}" >"$run/log.txt" 2>&1); then
    echo "$script at ${size:-the default size} failed:" >&2
    tail -n 5 "$run/log.txt" >&2
    exit 1
  fi
  stop_server
done
