#!/usr/bin/env bash
# Time from process start to the first frame that shows the configurator's screen, headless at
# 540x960 over the content catalogue (the bundle store served from file://), on a first run
# and on a run that restores the autosaved build. The program plays a one-line script that
# waits until nothing loads and then quits, so each figure also holds the quit (the autosave
# write); "one frame" is the same start with a single frame, for the fixed cost.
#
#   bench/startup_time.sh [RUNS]     (default 5; the median is printed)
#
# Needs a build (cmake --build --preset default).
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-5}
BIN=build/app/scooter-configurator
STORE=build/content/store
[ -x "$BIN" ] && [ -f "$STORE/AB_2020/AssetBundles/Android/Android" ] ||
  { echo "startup_time: build first (cmake --build --preset default)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/startup-time.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/site"
ln -s "$(pwd)/$STORE" "$WORK/site/files"
echo "wait-idle" >"$WORK/idle.script"
COMMON=(--headless --content-dir content --production-server "file://$WORK/site")

# Milliseconds of one run (and the frames it took, when it played the script).
run() {
  local start end frames
  start=$(date +%s%N)
  "$BIN" "${COMMON[@]}" "$@" >"$WORK/log" 2>&1
  end=$(date +%s%N)
  frames=$(grep -o 'Script played in [0-9]* frames' "$WORK/log" | grep -o '[0-9]*' || true)
  echo "$(((end - start) / 1000000)) ms${frames:+, $frames frames}"
}
median() { sort -n | awk '{ a[NR] = $0 } END { print a[int((NR + 1) / 2)] }'; }

first=() restored=() single=()
for _ in $(seq 1 "$RUNS"); do
  rm -rf "$WORK/data"
  first+=("$(run --data-dir "$WORK/data" --script "$WORK/idle.script")")
  restored+=("$(run --data-dir "$WORK/data" --script "$WORK/idle.script")")
  single+=("$(run --data-dir "$WORK/data" --frames 1 --no-wait-idle)")
done
echo "first run, start to the loaded screen: $(printf '%s\n' "${first[@]}" | median)"
echo "restoring the autosave, start to the loaded screen: $(printf '%s\n' "${restored[@]}" | median)"
echo "one frame only: $(printf '%s\n' "${single[@]}" | median)"
