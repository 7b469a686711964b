#!/usr/bin/env bash
# Benchmark of the PGN reader: generates a large, varied PGN file (the same bytes for the
# same size and seed), then times "dorvalex-pgn list" on it against a plain grep.
#
#   files/bench/bench-pgn.sh [SIZE_MB] [RUNS] [SEED]     (defaults: 100 MB, 5 runs, seed 2024)
#
# Builds a Release tree in build/bench. The file goes to $DORVALEX_BENCH_DIR (default /tmp).
# The machine is shared: read the best and the median of the runs, not one run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SIZE_MB="${1:-100}"
RUNS="${2:-5}"
SEED="${3:-2024}"
BUILD="$ROOT/build/bench"
FILE="${DORVALEX_BENCH_DIR:-/tmp}/dorvalex-bench-${SIZE_MB}mo-${SEED}.pgn"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$BUILD" -j 2 --target dorvalex-pgn dorvalex_generer_pgn dorvalex_mesurer_pgn > /dev/null

if [ ! -f "$FILE" ]; then
    echo "Generating $FILE ..."
    "$BUILD/files/bench/dorvalex_generer_pgn" "$FILE" "$SIZE_MB" "$SEED"
fi
BYTES=$(stat -c %s "$FILE")
GAMES=$("$BUILD/files/cli/dorvalex-pgn" list "$FILE" | tail -n +2 | wc -l)
OUT="$(mktemp)"
trap 'rm -f "$OUT"' EXIT

# time_runs LABEL COMMAND...: prints "LABEL best median cpu_median peak_kb" over RUNS runs
# (wall-clock seconds; cpu is user + system seconds, less sensitive to the others' load).
time_runs() {
    local label="$1"
    shift
    local i lines middle=$(((RUNS + 1) / 2))
    lines=$(for ((i = 0; i < RUNS; i++)); do
        /usr/bin/time -f "%e %U %S %M" -o "$OUT.t" "$@" > "$OUT" 2> /dev/null
        cat "$OUT.t"
    done)
    rm -f "$OUT.t"
    column() { awk "{ print $1 }" <<< "$lines" | sort -n; }
    echo "$label $(column '$1' | head -1) $(column '$1' | sed -n "${middle}p")" \
        "$(column '$2 + $3' | sed -n "${middle}p") $(column '$4' | tail -1)"
}

echo "File: $FILE ($(awk -v b="$BYTES" 'BEGIN { printf "%.1f MB", b / 1048576 }'), $GAMES games), $RUNS runs"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
{
    # grep -c must not write to /dev/null: GNU grep then stops at the first match.
    time_runs "grep-count" grep -c '^\[Event "' "$FILE"
    time_runs "grep-tags" grep '^\[' "$FILE"
    time_runs "dorvalex-pgn-list" "$BUILD/files/cli/dorvalex-pgn" list "$FILE"
} | awk -v bytes="$BYTES" -v games="$GAMES" '
    { best[$1] = $2; med[$1] = $3; cpu[$1] = $4; peak[$1] = $5; order[NR] = $1 }
    END {
        printf "%-18s %7s %9s %8s %8s %9s %8s %11s\n", "command", "best s", "median s", "cpu s", "MB/s", "games/s",
            "peak MB", "x grep -c"
        for (i = 1; i <= NR; i++) {
            k = order[i]; s = best[k] > 0 ? best[k] : 0.01
            printf "%-18s %7.2f %9.2f %8.2f %8.0f %9.0f %8.1f %11.1f\n", k, best[k], med[k], cpu[k],
                bytes / 1048576 / s, games / s, peak[k] / 1024, s / (best["grep-count"] > 0 ? best["grep-count"] : 0.01)
        }
        print "(MB/s, games/s and x grep -c from the best run)"
        printf "peak memory of the listing: %.2f x the file size\n", peak["dorvalex-pgn-list"] * 1024 / bytes
    }'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "Inside the reader (one run):"
"$BUILD/files/bench/dorvalex_mesurer_pgn" "$FILE"
