#!/usr/bin/env bash
# Measures the program's whole-command figures in one run and prints them as a table:
#   - start-up of valdoria to its first mapped window under Xvfb, against a Qt Widgets program
#     that shows one Chinese label (bench/one_label_qt.cpp), in time and in instructions;
#   - valdoria-calc batch on generated cases (cases per second) on one thread and on every
#     core, against a plain-Python batch (bench/batch_peer.py) and against parsing and writing
#     the same lines with simdjson (bench/batch_floor.cpp, when simdjson is installed); its
#     instructions a case on one thread; its peak memory against a batch ten times smaller;
#   - one statement through valdoria-calc --report, against zipping the same XML files with
#     libzip alone.
# Each time is the median of repeated runs, the two sides of a comparison interleaved;
# instructions are counted with callgrind (repeatable on a busy machine).
#
# usage: bench/run.sh [--startup] [--micro] [--profile]
#   --startup  measures the start-up only
#   --micro    also runs the Google Benchmark programs
#   --profile  also lists the functions that take the most of a batch's instructions
# Environment: VALDORIA_BENCH_BUILD (build/bench), STARTUP_RUNS (15), BATCH_RUNS (5),
# BATCH_CASES (200000), MEMORY_CASES (2000000), STATEMENT_RUNS (15), BATCH_JOBS (every core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

micro=false
profile=false
startup_only=false
for arg in "$@"; do
  case $arg in
    --startup) startup_only=true ;;
    --micro) micro=true ;;
    --profile) profile=true ;;
    *) echo "usage: bench/run.sh [--startup] [--micro] [--profile]" >&2; exit 2 ;;
  esac
done
valdoria_install_deps valgrind
build=${VALDORIA_BENCH_BUILD:-build/bench}
startup_runs=${STARTUP_RUNS:-15}
batch_runs=${BATCH_RUNS:-5}
batch_cases=${BATCH_CASES:-200000}
memory_cases=${MEMORY_CASES:-2000000}
statement_runs=${STATEMENT_RUNS:-15}
batch_jobs=${BATCH_JOBS:-$(nproc)}

echo "building (Release) in $build ..." >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVALDORIA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target valdoria valdoria-calc one_label_qt \
  zip_files run_timer first_map calc_bench statement_bench >/dev/null
# The floor needs simdjson; without it the table says so.
cmake --build "$build" --parallel "$(nproc)" --target batch_floor >/dev/null 2>&1 || true

calc=$build/cli/valdoria-calc
app=$build/app/valdoria
tools=$build/bench
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
load_before=$(load)

# --- start-up -------------------------------------------------------------------------------
echo "start-up: $startup_runs runs each ..." >&2
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
unset WAYLAND_DISPLAY
mkdir -m 700 "$XDG_RUNTIME_DIR"
# One run each first, so that both find the font and shader caches warm.
"$tools/first_map" "$app" >/dev/null
"$tools/first_map" "$tools/one_label_qt" >/dev/null
for _ in $(seq "$startup_runs"); do
  "$tools/first_map" "$app" >>"$work/startup.app"
  "$tools/first_map" "$tools/one_label_qt" >>"$work/startup.qt"
done
startup_app=$(median <"$work/startup.app")
startup_qt=$(median <"$work/startup.qt")

# Instructions up to the first mapped window: valgrind follows the program until first_map
# ends it with SIGTERM; the largest count is the program's own (a child it forks inherits the
# counts so far).
startup_instructions() {
  local name=$1
  shift
  "$tools/first_map" --term valgrind --tool=callgrind \
    --callgrind-out-file="$work/$name.startup.%p" "$@" >/dev/null 2>"$work/$name.startup.log" || true
  sed -n 's/.*Collected : *//p' "$work/$name.startup.log" | sort -n | tail -1
}
echo "callgrind: start-up of each to its first mapped window ..." >&2
insn_app=$(startup_instructions valdoria "$app")
insn_qt=$(startup_instructions one_label_qt "$tools/one_label_qt")
report_startup() {
  awk -v sa="$startup_app" -v sq="$startup_qt" -v sr="$startup_runs" 'BEGIN {
    printf "start-up to first window (%dx): valdoria %.1f ms, one-label Qt %.1f ms, %.2fx (target <= 1.3x: %s)\n",
      sr, sa * 1000, sq * 1000, sa / sq, sa / sq <= 1.3 ? "met" : "MISSED" }'
  awk -v ia="$insn_app" -v iq="$insn_qt" 'BEGIN {
    printf "instructions to first window: valdoria %.1f million, one-label Qt %.1f million, %.2fx (target <= 1.3x: %s)\n",
      ia / 1e6, iq / 1e6, ia / iq, ia / iq <= 1.3 ? "met" : "MISSED" }'
}
if $startup_only; then
  report_startup
  echo "load average (1, 5, 15 min): before $load_before, after $(load); $(nproc) CPUs visible"
  exit 0
fi

# --- batch ----------------------------------------------------------------------------------
echo "batch: $batch_runs runs each of $batch_cases cases (1 and $batch_jobs jobs, Python, floor) ..." >&2
cases=$work/cases.jsonl
python3 bench/make_cases.py "$batch_cases" >"$cases"
python3 bench/make_cases.py $((batch_cases / 10)) >"$work/cases-small.jsonl"
python3 bench/make_cases.py 10000 >"$work/cases-10k.jsonl"
# Every generated case computes and comes out once, the same on one thread and on all.
for jobs in 1 "$batch_jobs"; do
  "$tools/run_timer" -i "$cases" -o "$work/out-$jobs.jsonl" "$calc" batch --jobs "$jobs" >"$work/check"
  read -r _ _ _ status <"$work/check"
  lines=$(wc -l <"$work/out-$jobs.jsonl")
  if [ "$status" != 0 ] || [ "$lines" != "$batch_cases" ]; then
    echo "valdoria-calc batch --jobs $jobs: exit $status, $lines lines out of $batch_cases" >&2
    exit 1
  fi
done
cmp -s "$work/out-1.jsonl" "$work/out-$batch_jobs.jsonl" ||
  { echo "valdoria-calc batch: --jobs 1 and --jobs $batch_jobs differ" >&2; exit 1; }
floor=false
[ -x "$tools/batch_floor" ] && floor=true
for _ in $(seq "$batch_runs"); do
  "$tools/run_timer" -i "$cases" "$calc" batch --jobs 1 >>"$work/batch.1"
  "$tools/run_timer" -i "$cases" "$calc" batch --jobs "$batch_jobs" >>"$work/batch.all"
  "$tools/run_timer" -i "$work/cases-small.jsonl" "$calc" batch --jobs "$batch_jobs" >>"$work/batch.small"
  "$tools/run_timer" python3 bench/batch_peer.py "$cases" >>"$work/batch.python"
  if $floor; then "$tools/run_timer" "$tools/batch_floor" "$cases" >>"$work/batch.floor"; fi
done
batch_1=$(awk '{ print $1 }' "$work/batch.1" | median)
batch_all=$(awk '{ print $1 }' "$work/batch.all" | median)
batch_python=$(awk '{ print $1 }' "$work/batch.python" | median)
batch_floor=0
if $floor; then batch_floor=$(awk '{ print $1 }' "$work/batch.floor" | median); fi
rss_all=$(awk '{ print $3 }' "$work/batch.all" | median)
rss_small=$(awk '{ print $3 }' "$work/batch.small" | median)
# Memory stays flat however long the batch: one run of many cases on every core.
echo "batch: one run of $memory_cases cases for its peak memory ..." >&2
python3 bench/make_cases.py "$memory_cases" >"$work/cases-memory.jsonl"
"$tools/run_timer" -i "$work/cases-memory.jsonl" "$calc" batch --jobs "$batch_jobs" >"$work/batch.memory"
read -r _ _ rss_memory status <"$work/batch.memory"
[ "$status" = 0 ] || { echo "valdoria-calc batch of $memory_cases cases: exit $status" >&2; exit 1; }
rm -f "$work/cases-memory.jsonl"
echo "callgrind: valdoria-calc batch --jobs 1 on 10 000 cases ..." >&2
valgrind --tool=callgrind --callgrind-out-file="$work/batch.callgrind" \
  "$calc" batch --jobs 1 "$work/cases-10k.jsonl" >/dev/null 2>"$work/callgrind.log"
batch_insn=$(($(sed -n 's/.*Collected : *//p' "$work/callgrind.log" | tr -d ,) / 10000))

# --- statement ------------------------------------------------------------------------------
echo "statements: $statement_runs runs each ..." >&2
gas_args=(gas --medium air --pressure 1.0 --temperature 20 --pipe-diameter 50 --velocity 15)
liquefied_args=(liquefied --vessel elliptical --insulation none --pressure 1.6 --temperature 50
  --length 10 --outer-diameter 2 --molar-mass 44 --adiabatic-exponent 1.13 --compressibility 0.9
  --latent-heat 350 --environment-factor 1 --liquid-level 1.5)
statement_ratio() {  # name, then the valdoria-calc arguments; prints "<calc s> <zip s>"
  local name=$1
  shift
  local files=$work/$name-files
  "$calc" "$@" --report "$work/$name.docx" >/dev/null
  mkdir "$files"
  unzip -q "$work/$name.docx" -d "$files"
  mapfile -t names < <(unzip -Z1 "$work/$name.docx")
  "$tools/zip_files" "$work/$name-zip.docx" "$files" "${names[@]}"
  for _ in $(seq "$statement_runs"); do
    rm -f "$work/$name-run.docx"
    "$tools/run_timer" "$calc" "$@" --report "$work/$name-run.docx" >>"$work/$name.calc"
    "$tools/run_timer" "$tools/zip_files" "$work/$name-zip.docx" "$files" "${names[@]}" \
      >>"$work/$name.zip"
  done
  if awk '$4 != 0 { bad = 1 } END { exit !bad }' "$work/$name.calc" "$work/$name.zip"; then
    echo "$name statement: a run failed" >&2
    exit 1
  fi
  echo "$(awk '{ print $1 }' "$work/$name.calc" | median) $(awk '{ print $1 }' "$work/$name.zip" | median)"
}
statement_ratio gas "${gas_args[@]}" >"$work/gas.medians"
statement_ratio liquefied "${liquefied_args[@]}" >"$work/liquefied.medians"
read -r gas_calc gas_zip <"$work/gas.medians"
read -r liq_calc liq_zip <"$work/liquefied.medians"
load_after=$(load)

# --- the table ------------------------------------------------------------------------------
awk -v sa="$startup_app" -v sq="$startup_qt" -v ia="$insn_app" -v iq="$insn_qt" \
  -v n="$batch_cases" -v nm="$memory_cases" -v b1="$batch_1" -v ba="$batch_all" \
  -v bp="$batch_python" -v bf="$batch_floor" -v jobs="$batch_jobs" -v bi="$batch_insn" \
  -v r1="$rss_all" -v r2="$rss_small" -v rm="$rss_memory" -v gc="$gas_calc" -v gz="$gas_zip" \
  -v lc="$liq_calc" -v lz="$liq_zip" -v sr="$startup_runs" -v br="$batch_runs" \
  -v tr="$statement_runs" 'function verdict(ok) { return ok ? "met" : "MISSED" }
BEGIN {
  line = "%-34s %-22s %-24s %-8s %-10s %s\n"
  printf line, "figure (medians)", "valdoria", "baseline", "ratio", "target", ""
  printf line, "start-up to first window (" sr "x)", sprintf("%.1f ms", sa * 1000),
    sprintf("one-label Qt %.1f ms", sq * 1000), sprintf("%.2fx", sa / sq), "<= 1.3x",
    verdict(sa / sq <= 1.3)
  printf line, "instructions to first window", sprintf("%.1f million", ia / 1e6),
    sprintf("one-label Qt %.1f million", iq / 1e6), sprintf("%.2fx", ia / iq), "<= 1.3x",
    verdict(ia / iq <= 1.3)
  printf line, "batch, " n " cases, 1 job (" br "x)", sprintf("%.0f cases/s", n / b1),
    sprintf("Python %.0f cases/s", n / bp), sprintf("%.1fx", bp / b1), "", ""
  printf line, "batch, " jobs " jobs", sprintf("%.0f cases/s", n / ba),
    sprintf("Python %.0f cases/s", n / bp), sprintf("%.1fx", bp / ba), ">= 50x", verdict(bp / ba >= 50)
  printf line, "batch, " jobs " jobs against 1 job", sprintf("%.0f cases/s", n / ba),
    sprintf("1 job %.0f cases/s", n / b1), sprintf("%.2fx", b1 / ba), ">= 5x (8 free)",
    verdict(b1 / ba >= 5)
  if (bf > 0) {
    printf line, "batch, 1 job against the floor", sprintf("%.0f cases/s", n / b1),
      sprintf("simdjson %.0f cases/s", n / bf), sprintf("%.1fx", b1 / bf), "", ""
  } else {
    printf line, "batch against the floor", "-", "simdjson not installed", "", "", ""
  }
  printf line, "instructions a case, 1 job", sprintf("%.1f k", bi / 1000), "", "", "<= 35 k",
    verdict(bi <= 35000)
  printf line, "peak memory, " n " cases", sprintf("%.1f MiB", r1 / 1024),
    sprintf("%d cases %.1f MiB", n / 10, r2 / 1024), sprintf("%.2fx", r1 / r2), "<= 1.1x",
    verdict(r1 / r2 <= 1.1)
  printf line, "peak memory, " nm " cases", sprintf("%.1f MiB", rm / 1024),
    sprintf("%d cases %.1f MiB", n, r1 / 1024), sprintf("%.2fx", rm / r1), "<= 1.1x",
    verdict(rm / r1 <= 1.1)
  printf line, "gas statement --report (" tr "x)", sprintf("%.2f ms", gc * 1000),
    sprintf("libzip alone %.2f ms", gz * 1000), sprintf("%.2fx", gc / gz), "<= 2x",
    verdict(gc / gz <= 2)
  printf line, "liquefied statement --report", sprintf("%.2f ms", lc * 1000),
    sprintf("libzip alone %.2f ms", lz * 1000), sprintf("%.2fx", lc / lz), "<= 2x",
    verdict(lc / lz <= 2)
}'
echo "load average (1, 5, 15 min): before $load_before, after $load_after; $(nproc) CPUs visible, batch on $batch_jobs jobs"

if $profile; then
  echo
  echo "batch profile, 1 job: $batch_insn instructions a case; the largest shares (inclusive):"
  callgrind_annotate --inclusive=yes "$work/batch.callgrind" 2>/dev/null |
    grep -E '^ *[0-9,]+ +\( *[0-9.]+%\) +[^ ]*(valdoria::|nlohmann::|malloc|free|operator)' |
    perl -pe 's/^ *[0-9,]+ +\( *([0-9.]+%)\) +[^:]*:(.*) \[[^]]*\]$/$1  $2/; s/\[abi:cxx11\]//g;
              s/<(?:[^<>]++|(?R))*>/<>/g; s/\((?:[^()]++|(?R))*\)(?= const|$)/()/g' | head -20
fi
if $micro; then
  "$tools/calc_bench"
  "$tools/statement_bench"
fi
