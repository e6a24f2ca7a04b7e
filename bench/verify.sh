#!/usr/bin/env bash
# Measures valdoria-calc verify on many statements at once, on one core:
#   - writes VERIFY_STATEMENTS (1000) .docx statements of both windows with valdoria-calc batch
#     (cases from bench/make_cases.py, a "report" each) into a temporary folder;
#   - times `taskset -c CPU valdoria-calc verify DIR/*.docx` VERIFY_RUNS (5) times, interleaved
#     with the same command of VALDORIA_BASELINE (another valdoria-calc) when it is set, and
#     prints the medians, statements a second and the ratio;
#   - counts the instructions a statement with callgrind on the first 200 (repeatable on a busy
#     machine), for both;
#   - times, interleaved with it on the same core, two floors of reading the same files:
#     bench/inflate_parts (every entry of each file inflated with libzip alone, the files read
#     into memory as verify reads them) and bench/docx_paragraphs.py (python-docx merely
#     reading each file's paragraphs, Debian's /usr/bin/python3).
# The statements are written by this build's valdoria-calc; the baseline verifies the same files.
#
# usage: bench/verify.sh
# Environment: VALDORIA_BENCH_BUILD (build/bench), VALDORIA_BASELINE (none), VERIFY_STATEMENTS
# (1000), VERIFY_RUNS (5), VERIFY_CPU (the last processor this shell may run on), BUILD_JOBS (4).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

valdoria_install_deps valgrind
build=${VALDORIA_BENCH_BUILD:-build/bench}
baseline=${VALDORIA_BASELINE:-}
count=${VERIFY_STATEMENTS:-1000}
runs=${VERIFY_RUNS:-5}
cpu=${VERIFY_CPU:-$(taskset -cp $$ | sed 's/.*: //; s/.*[,-]//')}
jobs=${BUILD_JOBS:-4}

echo "building (Release) in $build ..." >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVALDORIA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$jobs" --target valdoria-calc inflate_parts >/dev/null
calc=$build/cli/valdoria-calc
if [ -n "$baseline" ] && [ ! -x "$baseline" ]; then
  echo "VALDORIA_BASELINE is no program: $baseline" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/statements"

# Cases until there are enough statements (a case the calculation stops on writes none).
echo "writing $count statements ..." >&2
python3 bench/make_cases.py $((count * 3 / 2 + 50)) 17 | python3 -c '
import json, sys
folder = sys.argv[1]
for n, line in enumerate(sys.stdin):
    case = json.loads(line)
    case["report"] = "%s/s%05d.docx" % (folder, n)
    print(json.dumps(case, ensure_ascii=False))
' "$work/statements" >"$work/cases.jsonl"
"$calc" batch "$work/cases.jsonl" --jobs "$jobs" >/dev/null
ls "$work/statements" | sort | head -n "$count" | sed "s|^|$work/statements/|" >"$work/files"
written=$(wc -l <"$work/files")
if [ "$written" -lt "$count" ]; then
  echo "only $written statements written" >&2
  exit 1
fi
mapfile -t files <"$work/files"
files200=("${files[@]:0:200}")

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
# Seconds one verify of every file takes; its verdicts go to a file (every one must be 0).
seconds() {
  local program=$1 out=$2
  local start end status=0
  start=$(date +%s.%N)
  taskset -c "$cpu" "$program" verify "${files[@]}" >"$out" 2>&1 || status=$?
  end=$(date +%s.%N)
  if [ "$status" -ne 0 ]; then
    echo "$program verify: status $status (not every statement consistent)" >&2
    exit 1
  fi
  echo "$end - $start" | bc -l
}

load_before=$(load)
# Seconds a floor takes over every file on the same core.
floor_seconds() {
  local start end
  start=$(date +%s.%N)
  taskset -c "$cpu" "$@" "${files[@]}" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
inflate=$build/bench/inflate_parts
# One run each first, so that all find the files in the page cache.
seconds "$calc" "$work/verdicts.new" >/dev/null
[ -z "$baseline" ] || seconds "$baseline" "$work/verdicts.base" >/dev/null
floor_seconds "$inflate" >/dev/null
floor_seconds /usr/bin/python3 bench/docx_paragraphs.py >/dev/null
for _ in $(seq "$runs"); do
  seconds "$calc" "$work/verdicts.new" >>"$work/time.new"
  [ -z "$baseline" ] || seconds "$baseline" "$work/verdicts.base" >>"$work/time.base"
  floor_seconds "$inflate" >>"$work/time.inflate"
  floor_seconds /usr/bin/python3 bench/docx_paragraphs.py >>"$work/time.python"
done
if [ -n "$baseline" ] && ! cmp -s "$work/verdicts.new" "$work/verdicts.base"; then
  echo "the two give different verdicts" >&2
  diff "$work/verdicts.base" "$work/verdicts.new" | head >&2
  exit 1
fi

instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$1" verify "${files200[@]}" \
    2>&1 >/dev/null | sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' | tail -1
}
echo "counting instructions ..." >&2
refs_new=$(instructions "$calc")
[ -z "$baseline" ] || refs_base=$(instructions "$baseline")

median_new=$(median <"$work/time.new")
printf 'verify of %d statements on cpu %d, median of %d runs (load before %s, after %s)\n' \
  "$count" "$cpu" "$runs" "$load_before" "$(load)"
printf '%-10s %10s %14s %22s\n' "" "seconds" "statements/s" "instructions/statement"
printf '%-10s %10.3f %14.0f %22.0f\n' "this" "$median_new" "$(echo "$count / $median_new" | bc -l)" \
  "$(echo "$refs_new / 200" | bc -l)"
if [ -n "$baseline" ]; then
  median_base=$(median <"$work/time.base")
  printf '%-10s %10.3f %14.0f %22.0f\n' "baseline" "$median_base" \
    "$(echo "$count / $median_base" | bc -l)" "$(echo "$refs_base / 200" | bc -l)"
  printf 'baseline / this: %.2f in time, %.2f in instructions\n' \
    "$(echo "$median_base / $median_new" | bc -l)" "$(echo "$refs_base / $refs_new" | bc -l)"
fi
median_inflate=$(median <"$work/time.inflate")
median_python=$(median <"$work/time.python")
printf 'against inflating every part (libzip alone): %.3f s, this %.2fx its time (target <= 1.6x: %s)\n' \
  "$median_inflate" "$(echo "$median_new / $median_inflate" | bc -l)" \
  "$(echo "$median_new <= 1.6 * $median_inflate" | bc -l | sed 's/1/met/; s/0/MISSED/')"
printf 'against python-docx reading the paragraphs: %.3f s, %.2fx this time (target >= 5x: %s)\n' \
  "$median_python" "$(echo "$median_python / $median_new" | bc -l)" \
  "$(echo "$median_python >= 5 * $median_new" | bc -l | sed 's/1/met/; s/0/MISSED/')"
echo "runs (s): this $(tr '\n' ' ' <"$work/time.new")${baseline:+; baseline $(tr '\n' ' ' <"$work/time.base")}"
