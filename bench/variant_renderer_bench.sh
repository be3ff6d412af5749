#!/usr/bin/env bash
# The variant renderer over the content catalogue: the time per picture and per angle with
# the rasteriser on one thread and on its own threads, the whole catalogue (every angle in
# its own process, JOBS at a time) and the size of the layer set it writes.
#
#   bench/variant_renderer_bench.sh [JOBS]
#
# Needs a build (cmake --build --preset default: the authoring program and the bundle store).
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${1:-4}
BIN=build/tools/scooter-authoring
STORE=build/content/store
[ -x "$BIN" ] && [ -f "$STORE/AB_2020/AssetBundles/Android/Android" ] ||
  { echo "variant_renderer_bench: build first (cmake --build --preset default)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/variant-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
# Copies, so a rebuild or a checkout meanwhile changes neither the program nor its scene.
cp "$BIN" "$WORK/scooter-authoring"
BIN="$WORK/scooter-authoring"
cp -r content "$WORK/content"
mkdir -p "$WORK/site"
ln -s "$(pwd)/$STORE" "$WORK/site/files"
COMMON=(--content-dir "$WORK/content" --production-server "file://$WORK/site")

# One run: prints seconds, pictures written, megabytes written.
run() {
  local name=$1 out="$WORK/$1"
  shift
  local start end
  start=$(date +%s.%N)
  if ! "$@" "${COMMON[@]}" --data-dir "$WORK/data-$name" >"$WORK/$name.log" 2>&1; then
    echo "variant_renderer_bench: the $name run failed:" >&2
    tail -5 "$WORK/$name.log" >&2
    exit 1
  fi
  end=$(date +%s.%N)
  local pictures bytes
  pictures=$(find "$out/screens" -name '*.png' | wc -l)
  bytes=$(du -sb "$out/screens" | cut -f1)
  echo "$(echo "$end - $start" | bc) $pictures $bytes"
}

report() {
  local what=$1 seconds=$2 pictures=$3 bytes=$4
  printf '%-48s %8.1f s %6d pictures %7.1f ms/picture %7.1f MB\n' "$what" "$seconds" \
    "$pictures" "$(echo "1000 * $seconds / $pictures" | bc -l)" "$(echo "$bytes / 1048576" | bc -l)"
}

read -r s p b < <(LP_NUM_THREADS=1 run one-thread "$BIN" render-variants "$WORK/one-thread" --angles 0)
report "angle 0, one process, rasteriser on 1 thread" "$s" "$p" "$b"
read -r s p b < <(run threads "$BIN" render-variants "$WORK/threads" --angles 0)
report "angle 0, one process, rasteriser threads" "$s" "$p" "$b"
read -r s p b < <(LP_NUM_THREADS=1 run serial "$BIN" render-variants "$WORK/serial" --jobs 1)
report "12 angles, one process at a time, 1 thread each" "$s" "$p" "$b"
read -r s p b < <(run parallel "$BIN" render-variants "$WORK/parallel" --jobs "$JOBS")
report "12 angles, $JOBS processes at a time" "$s" "$p" "$b"
if diff -rq "$WORK/serial/screens" "$WORK/parallel/screens" >/dev/null; then
  echo "the serial and the parallel layer sets are identical"
else
  echo "the serial and the parallel layer sets differ"
fi
