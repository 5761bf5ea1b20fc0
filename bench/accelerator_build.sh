#!/bin/sh
# What the search accelerator adds to a build: builds one text tree with
# `koten-tool build --no-accelerator` and with the accelerator (the
# default), alternately, ROUNDS times each, and prints wall time, CPU time
# and peak resident memory of every build and the ratio of the median wall
# times (with / without).
#
#   bench/accelerator_build.sh SRC_DIR [ROUNDS] [WORK_DIR]
#
# SRC_DIR: a text tree for `--from text`, e.g. the volume texts of
# `KEEP_SRC=1 bench/scale_book.sh 150 DIR` (DIR/src). The book is written
# to WORK_DIR/book (default: a folder beside SRC_DIR) and removed at the
# end. koten-tool is taken from $KOTEN_TOOL or build/bin; variant tables
# from $KOTEN_OPENCC or ~/.cache/koten/opencc.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SRC=${1:?usage: bench/accelerator_build.sh SRC_DIR [ROUNDS] [WORK_DIR]}
ROUNDS=${2:-2}
WORK=${3:-"$(dirname "$SRC")/accelerator-build"}
TOOL=${KOTEN_TOOL:-"$ROOT/build/bin/koten-tool"}
OPENCC=${KOTEN_OPENCC:-"${XDG_CACHE_HOME:-$HOME/.cache}/koten/opencc"}
mkdir -p "$WORK"
: > "$WORK/times.txt"
i=0
while [ $i -lt "$ROUNDS" ]; do
  for mode in without with; do
    rm -rf "$WORK/book"
    flag=""
    [ $mode = without ] && flag="--no-accelerator"
    /usr/bin/time -f "$mode %e %U %S %M" -a -o "$WORK/times.txt" \
      "$TOOL" build --from text "$SRC" --variants "$OPENCC" --out "$WORK/book" $flag > /dev/null 2>&1
    tail -n 1 "$WORK/times.txt" | awk '{printf "%-8s %7.2f s wall  %7.2f s CPU  %5.0f MB peak\n", $1, $2, $3 + $4, $5 / 1024}'
  done
  i=$((i + 1))
done
rm -rf "$WORK/book"
awk '
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  $1 == "with" { w[++nw] = $2 } $1 == "without" { o[++no] = $2 }
  END { mw = median(w, nw); mo = median(o, no)
        printf "median wall: %.2f s with the accelerator, %.2f s without: %.2fx\n", mw, mo, mw / mo }
' "$WORK/times.txt"
