#!/usr/bin/env bash
# Peak memory of headless configurator runs of 30 and 1000 frames at 540x960 (the content
# catalogue, the bundle store served from file://). Each frame's GL work is finished in the
# headless present, so the two peaks should differ by a few MB at most.
#
#   bench/headless_memory.sh [FRAMES...]     (default: 30 1000)
#
# Needs a build (cmake --build --preset default).
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=build/app/scooter-configurator
STORE=build/content/store
[ -x "$BIN" ] && [ -f "$STORE/AB_2020/AssetBundles/Android/Android" ] ||
  { echo "headless_memory: build first (cmake --build --preset default)" >&2; exit 1; }
frames=("$@")
[ ${#frames[@]} -gt 0 ] || frames=(30 1000)

WORK=$(mktemp -d /tmp/headless-memory.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/site"
ln -s "$(pwd)/$STORE" "$WORK/site/files"

first=""
for n in "${frames[@]}"; do
  rm -rf "$WORK/data"
  /usr/bin/time -f "%M" -o "$WORK/peak" "$BIN" --headless --frames "$n" --no-wait-idle \
    --content-dir content --data-dir "$WORK/data" --production-server "file://$WORK/site" \
    >"$WORK/log" 2>&1
  kb=$(tail -n 1 "$WORK/peak")
  mb=$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')
  [ -n "$first" ] || first=$kb
  diff=$(awk -v k="$kb" -v f="$first" 'BEGIN { printf "%+.1f", (k - f) / 1024 }')
  echo "frames $n: peak $mb MB (${diff} MB against the first run)"
done
