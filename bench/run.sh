#!/usr/bin/env bash
# Measures the program's whole-command figures in one run and prints them as a table:
#   - start-up of valdoria to its first mapped window under Xvfb, against a Qt Widgets program
#     that shows one Chinese label (bench/one_label_qt.cpp) and against a floor of the gas
#     window's size, 866x636, whose one label names one installed CJK face
#     (bench/gas_window_floor.cpp), in time and in instructions;
#   - valdoria-calc batch on generated cases (cases per second) on one thread, on 8 (or every
#     core when fewer) and on every core, against bench/batch_peer.py (the same batch in plain
#     Python for the keys of the generated cases, checked to answer every measured case byte
#     for byte as the program does), against bench/batch_results.py (a plain Python script of
#     the three results, checked to give the same three texts on every measured case) and
#     against parsing and writing the same lines with simdjson, a line at a time
#     (bench/batch_floor.cpp) and as one stream of documents (bench/batch_floor_many.cpp), when
#     simdjson is installed; the same cases' answers through a pipe against the file named,
#     on 8 and on every core, on 1 000 000 cases (checked byte for byte against one job);
#     its instructions a case on one thread (what 10 000 more cases cost, start-up apart); its
#     peak memory on 50 times the cases fed through a pipe against the cases once;
#   - one statement through valdoria-calc --report, against zipping the same XML files with
#     libzip alone;
#   - 1 000 .docx statements through valdoria-calc batch on 8 jobs (or every core when fewer)
#     against 1 job, each run into a new folder;
#   - valdoria-calc verify of 1000 statements on one core (bench/verify.sh).
# Each time is the median of repeated runs, the two sides of a comparison interleaved;
# instructions are counted with callgrind (repeatable on a busy machine).
#
# usage: bench/run.sh [--startup] [--micro] [--profile]
#   --startup  measures the start-up only
#   --micro    also runs the Google Benchmark programs
#   --profile  also lists the functions that take the most of a batch's instructions
# Environment: VALDORIA_BENCH_BUILD (build/bench), STARTUP_RUNS (15), BATCH_RUNS (5),
# PEER_RUNS (3, the Python peer's runs), BATCH_CASES (200000), PIPE_CASES (1000000: the piped
# against the named file), MEMORY_REPEATS (50: the cases
# repeated through the pipe of the memory run), STATEMENT_RUNS (15), STATEMENT_BATCH_RUNS (5),
# STATEMENT_BATCH_COUNT (1000), BATCH_JOBS (every core).
# Takes about 8 minutes on 15 processors, most of it the Python peer (about 80 s a run).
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
pipe_cases=${PIPE_CASES:-1000000}
peer_runs=${PEER_RUNS:-3}
memory_repeats=${MEMORY_REPEATS:-50}
statement_runs=${STATEMENT_RUNS:-15}
statement_batch_runs=${STATEMENT_BATCH_RUNS:-5}
statement_batch_count=${STATEMENT_BATCH_COUNT:-1000}
batch_jobs=${BATCH_JOBS:-$(nproc)}
mid_jobs=$((batch_jobs < 8 ? batch_jobs : 8))

echo "building (Release) in $build ..." >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVALDORIA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target valdoria valdoria-calc one_label_qt \
  gas_window_floor zip_files run_timer first_map calc_bench statement_bench >/dev/null
# The floor needs simdjson; without it the table says so.
cmake --build "$build" --parallel "$(nproc)" --target batch_floor batch_floor_many >/dev/null 2>&1 || true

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
# The gas window and its floor are timed to their first mapped window of the gas window's size.
gas_size=866x636
"$tools/first_map" --size "$gas_size" "$tools/gas_window_floor" >/dev/null
for _ in $(seq "$startup_runs"); do
  "$tools/first_map" --size "$gas_size" "$app" >>"$work/startup.app"
  "$tools/first_map" "$tools/one_label_qt" >>"$work/startup.qt"
  "$tools/first_map" --size "$gas_size" "$tools/gas_window_floor" >>"$work/startup.floor"
done
startup_app=$(median <"$work/startup.app")
startup_qt=$(median <"$work/startup.qt")
startup_floor=$(median <"$work/startup.floor")

# Instructions up to the first mapped window: valgrind follows the program until first_map
# ends it with SIGTERM; the largest count is the program's own (a child it forks inherits the
# counts so far).
startup_instructions() {  # name, the window size waited for (or "any"), then the command
  local name=$1 size=$2
  shift 2
  local wait_for=()
  [ "$size" = any ] || wait_for=(--size "$size")
  "$tools/first_map" --term "${wait_for[@]}" valgrind --tool=callgrind \
    --callgrind-out-file="$work/$name.startup.%p" "$@" >/dev/null 2>"$work/$name.startup.log" || true
  sed -n 's/.*Collected : *//p' "$work/$name.startup.log" | sort -n | tail -1
}
echo "callgrind: start-up of each to its first mapped window ..." >&2
insn_app=$(startup_instructions valdoria "$gas_size" "$app")
insn_floor=$(startup_instructions gas_window_floor "$gas_size" "$tools/gas_window_floor")
insn_qt=$(startup_instructions one_label_qt any "$tools/one_label_qt")
report_startup() {
  awk -v sa="$startup_app" -v sq="$startup_qt" -v sr="$startup_runs" 'BEGIN {
    printf "start-up to first window (%dx): valdoria %.1f ms, one-label Qt %.1f ms, %.2fx (target <= 1.3x: %s)\n",
      sr, sa * 1000, sq * 1000, sa / sq, sa / sq <= 1.3 ? "met" : "MISSED" }'
  awk -v ia="$insn_app" -v iq="$insn_qt" 'BEGIN {
    printf "instructions to first window: valdoria %.1f million, one-label Qt %.1f million, %.2fx (target <= 1.3x: %s)\n",
      ia / 1e6, iq / 1e6, ia / iq, ia / iq <= 1.3 ? "met" : "MISSED" }'
  awk -v sa="$startup_app" -v sf="$startup_floor" -v ia="$insn_app" -v if_="$insn_floor" 'BEGIN {
    printf "start-up against the gas-window floor: valdoria %.1f ms, floor %.1f ms, %.2fx (target <= 1.2x: %s)\n",
      sa * 1000, sf * 1000, sa / sf, sa / sf <= 1.2 ? "met" : "MISSED"
    printf "instructions against the gas-window floor: valdoria %.1f million, floor %.1f million, %.2fx (target <= 1.2x: %s)\n",
      ia / 1e6, if_ / 1e6, ia / if_, ia / if_ <= 1.2 ? "met" : "MISSED" }'
}
if $startup_only; then
  report_startup
  echo "load average (1, 5, 15 min): before $load_before, after $(load); $(nproc) CPUs visible"
  exit 0
fi

# --- batch ----------------------------------------------------------------------------------
load_batch=$(load)
# The cores other work leaves: the processors less the load of the last minute.
free_cores=$(awk -v n="$(nproc)" -v l="${load_batch%% *}" 'BEGIN { f = n - l; printf "%d", (f > 0 ? f + 0.5 : 0) }')
echo "batch: $batch_runs runs each of $batch_cases cases (1, $mid_jobs and $batch_jobs jobs, floor, plain script), $peer_runs of the Python peer ..." >&2
cases=$work/cases.jsonl
python3 bench/make_cases.py "$batch_cases" >"$cases"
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
# The peer is compared only with what it answers the same: its first timed run's lines and
# exit status are checked against the program's.
"$tools/run_timer" -o "$work/out-peer.jsonl" python3 bench/batch_peer.py "$cases" >>"$work/batch.peer"
read -r _ _ _ peer_status <"$work/batch.peer"
peer_check="identical on all $batch_cases cases, exit status 0 both"
if ! cmp -s "$work/out-1.jsonl" "$work/out-peer.jsonl" || [ "$peer_status" != 0 ]; then
  differing=$(diff "$work/out-1.jsonl" "$work/out-peer.jsonl" | grep -c '^<' || true)
  first=$(cmp "$work/out-1.jsonl" "$work/out-peer.jsonl" 2>/dev/null | sed -n 's/.* line \([0-9]*\).*/\1/p')
  peer_check="DIFFERS: $differing of $batch_cases lines (the first at line ${first:-?}), peer exit $peer_status"
fi
rm -f "$work/out-peer.jsonl" "$work/out-$batch_jobs.jsonl"
# The plain script of the three results likewise: the same Ws, A and dt texts on every case.
python3 bench/batch_results.py "$cases" >"$work/out-results.jsonl"
results_check=$(python3 bench/results_diff.py "$calc" "$cases" "$work/out-results.jsonl" \
  "$work/out-1.jsonl" | head -1) || true
rm -f "$work/out-results.jsonl"
floor=false
[ -x "$tools/batch_floor" ] && [ -x "$tools/batch_floor_many" ] && floor=true
for run in $(seq "$batch_runs"); do
  "$tools/run_timer" -i "$cases" "$calc" batch --jobs 1 >>"$work/batch.1"
  "$tools/run_timer" -i "$cases" "$calc" batch --jobs "$mid_jobs" >>"$work/batch.mid"
  "$tools/run_timer" -i "$cases" "$calc" batch --jobs "$batch_jobs" >>"$work/batch.all"
  if $floor; then
    "$tools/run_timer" "$tools/batch_floor" "$cases" >>"$work/batch.floor"
    "$tools/run_timer" "$tools/batch_floor_many" "$cases" >>"$work/batch.floor_many"
  fi
  "$tools/run_timer" python3 bench/batch_results.py "$cases" >>"$work/batch.results"
  # The peer's first run was the checked one.
  if [ "$run" -lt "$peer_runs" ]; then
    "$tools/run_timer" python3 bench/batch_peer.py "$cases" >>"$work/batch.peer"
  fi
  # The same cases through a pipe, as the long batch below is fed.
  cat "$cases" | "$tools/run_timer" -i /dev/stdin "$calc" batch --jobs "$batch_jobs" >>"$work/batch.piped"
done
batch_1=$(awk '{ print $1 }' "$work/batch.1" | median)
batch_mid=$(awk '{ print $1 }' "$work/batch.mid" | median)
batch_all=$(awk '{ print $1 }' "$work/batch.all" | median)
batch_peer=$(awk '{ print $1 }' "$work/batch.peer" | median)
batch_results=$(awk '{ print $1 }' "$work/batch.results" | median)
batch_floor=0
batch_floor_many=0
if $floor; then
  batch_floor=$(awk '{ print $1 }' "$work/batch.floor" | median)
  batch_floor_many=$(awk '{ print $1 }' "$work/batch.floor_many" | median)
fi
rss_piped=$(awk '{ print $3 }' "$work/batch.piped" | median)
# Piped against the file named, on PIPE_CASES cases: the same bytes out (one job from the file,
# every core from the file and through a pipe, 8 through a pipe), then the times interleaved.
echo "batch: $batch_runs runs each of $pipe_cases cases from the file and through a pipe ($mid_jobs and $batch_jobs jobs) ..." >&2
big=$work/cases-pipe.jsonl
python3 bench/make_cases.py "$pipe_cases" >"$big"
"$calc" batch "$big" --jobs 1 >"$work/big-1.jsonl"
"$calc" batch "$big" --jobs "$batch_jobs" >"$work/big-file.jsonl"
cat "$big" | "$calc" batch - --jobs "$batch_jobs" >"$work/big-pipe.jsonl"
cat "$big" | "$calc" batch - --jobs "$mid_jobs" >"$work/big-pipe-mid.jsonl"
for out in big-file big-pipe big-pipe-mid; do
  cmp -s "$work/big-1.jsonl" "$work/$out.jsonl" ||
    { echo "valdoria-calc batch: $out differs from one job on $pipe_cases cases" >&2; exit 1; }
done
rm -f "$work"/big-*.jsonl
for _ in $(seq "$batch_runs"); do
  for jobs in "$mid_jobs" "$batch_jobs"; do
    "$tools/run_timer" "$calc" batch "$big" --jobs "$jobs" >>"$work/big.file.$jobs"
    cat "$big" | "$tools/run_timer" -i /dev/stdin "$calc" batch - --jobs "$jobs" >>"$work/big.pipe.$jobs"
  done
done
for kind in file pipe; do
  for jobs in "$mid_jobs" "$batch_jobs"; do
    declare "big_${kind}_$([ "$jobs" = "$mid_jobs" ] && echo mid || echo all)=$(awk '{ print $1 }' "$work/big.$kind.$jobs" | median)"
  done
done
rm -f "$big"
# Memory stays flat however long the batch: the measured cases repeated through a pipe (never
# a file of that size on disk), on every core.
echo "batch: one run of $((batch_cases * memory_repeats)) cases through a pipe for its peak memory ..." >&2
for _ in $(seq "$memory_repeats"); do cat "$cases"; done |
  "$tools/run_timer" -i /dev/stdin "$calc" batch --jobs "$batch_jobs" >"$work/batch.memory"
read -r memory_time _ rss_memory status <"$work/batch.memory"
[ "$status" = 0 ] || { echo "valdoria-calc batch of $((batch_cases * memory_repeats)) cases: exit $status" >&2; exit 1; }
# A case's instructions are what 10 000 more cases cost: the same cases once and twice, so that
# the program's own start-up (the loader's relocations, about 9 million) is not spread over them.
echo "callgrind: valdoria-calc batch --jobs 1 on 10 000 and 20 000 cases ..." >&2
cat "$work/cases-10k.jsonl" "$work/cases-10k.jsonl" >"$work/cases-20k.jsonl"
valgrind --tool=callgrind --callgrind-out-file="$work/batch.callgrind" \
  "$calc" batch --jobs 1 "$work/cases-10k.jsonl" >/dev/null 2>"$work/callgrind.log"
valgrind --tool=callgrind --callgrind-out-file="$work/batch20k.callgrind" \
  "$calc" batch --jobs 1 "$work/cases-20k.jsonl" >/dev/null 2>"$work/callgrind20k.log"
collected() { sed -n 's/.*Collected : *//p' "$1" | tr -d ,; }
batch_insn=$((($(collected "$work/callgrind20k.log") - $(collected "$work/callgrind.log")) / 10000))
batch_insn_all=$(($(collected "$work/callgrind.log") / 10000))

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

# Statements through the batch: 1 000 generated cases that compute, a .docx each, on 1 job
# against 8 (or every core when fewer), interleaved, each run into a folder of its own.
echo "statements through the batch: $statement_batch_runs runs each of $statement_batch_count, 1 and $mid_jobs jobs ..." >&2
python3 bench/make_cases.py $((statement_batch_count * 2)) 23 >"$work/statement-cases.jsonl"
"$calc" batch "$work/statement-cases.jsonl" --jobs "$batch_jobs" >"$work/statement-answers.jsonl" || true
python3 -c '
import json, sys
count = int(sys.argv[3])
with open(sys.argv[1], encoding="utf-8") as cases, open(sys.argv[2], encoding="utf-8") as answers:
    kept = [case for case, answer in zip(cases, answers) if "error" not in json.loads(answer)]
if len(kept) < count:
    sys.exit("only %d of the cases compute" % len(kept))
sys.stdout.write("".join(kept[:count]))
' "$work/statement-cases.jsonl" "$work/statement-answers.jsonl" "$statement_batch_count" \
  >"$work/statement-computed.jsonl"
load_statements=$(load)
statement_batch() {  # run number, jobs; prints the seconds
  local folder=$work/statements-$1-$2
  mkdir "$folder"
  python3 -c '
import json, sys
for n, line in enumerate(sys.stdin):
    case = json.loads(line)
    case["report"] = "%s/s%05d.docx" % (sys.argv[1], n)
    print(json.dumps(case, ensure_ascii=False))
' "$folder" <"$work/statement-computed.jsonl" >"$folder.jsonl"
  "$tools/run_timer" "$calc" batch "$folder.jsonl" --jobs "$2" >"$folder.time"
  written=$(find "$folder" -name 's*.docx' | wc -l)
  if [ "$written" -ne "$statement_batch_count" ] || awk '$4 != 0 { bad = 1 } END { exit !bad }' "$folder.time"; then
    echo "statements through the batch: a run of $2 jobs wrote $written of $statement_batch_count" >&2
    exit 1
  fi
  awk '{ print $1 }' "$folder.time"
  rm -rf "$folder" "$folder.jsonl" "$folder.time"
}
for run in $(seq "$statement_batch_runs"); do
  statement_batch "$run" 1 >>"$work/statements.1"
  statement_batch "$run" "$mid_jobs" >>"$work/statements.mid"
done
statements_1=$(median <"$work/statements.1")
statements_mid=$(median <"$work/statements.mid")
statement_free=$(awk -v n="$(nproc)" -v l="${load_statements%% *}" 'BEGIN { f = n - l; printf "%d", (f > 0 ? f + 0.5 : 0) }')
load_after=$(load)

# --- the table ------------------------------------------------------------------------------
awk -v sa="$startup_app" -v sq="$startup_qt" -v ia="$insn_app" -v iq="$insn_qt" \
  -v n="$batch_cases" -v nm="$((batch_cases * memory_repeats))" -v b1="$batch_1" \
  -v bm="$batch_mid" -v mj="$mid_jobs" -v ba="$batch_all" -v bp="$batch_peer" \
  -v bre="$batch_results" -v bf="$batch_floor" -v bfmany="$batch_floor_many" -v np="$pipe_cases" -v bfm="$big_file_mid" \
  -v bpm="$big_pipe_mid" -v bfa="$big_file_all" -v bpa="$big_pipe_all" -v sf="$startup_floor" \
  -v if_="$insn_floor" -v rsame="$([[ $results_check == *" $batch_cases of $batch_cases "* ]] && echo 1 || echo 0)" -v jobs="$batch_jobs" -v bi="$batch_insn" -v bia="$batch_insn_all" \
  -v same="$([[ $peer_check == identical* ]] && echo 1 || echo 0)" -v free="$free_cores" \
  -v rp="$rss_piped" -v rm="$rss_memory" -v mt="$memory_time" -v gc="$gas_calc" -v gz="$gas_zip" \
  -v lc="$liq_calc" -v lz="$liq_zip" -v sr="$startup_runs" -v br="$batch_runs" \
  -v tr="$statement_runs" -v s1="$statements_1" -v sm="$statements_mid" \
  -v sn="$statement_batch_count" -v sfree="$statement_free" -v sbr="$statement_batch_runs" \
  'function verdict(ok) { return ok ? "met" : "MISSED" }
BEGIN {
  line = "%-34s %-22s %-30s %-8s %-10s %s\n"
  printf line, "figure (medians)", "valdoria", "baseline", "ratio", "target", ""
  printf line, "start-up to first window (" sr "x)", sprintf("%.1f ms", sa * 1000),
    sprintf("one-label Qt %.1f ms", sq * 1000), sprintf("%.2fx", sa / sq), "<= 1.3x",
    verdict(sa / sq <= 1.3)
  printf line, "instructions to first window", sprintf("%.1f million", ia / 1e6),
    sprintf("one-label Qt %.1f million", iq / 1e6), sprintf("%.2fx", ia / iq), "<= 1.3x",
    verdict(ia / iq <= 1.3)
  printf line, "start-up, gas-window floor", sprintf("%.1f ms", sa * 1000),
    sprintf("866x636, UKai label %.1f ms", sf * 1000), sprintf("%.2fx", sa / sf), "<= 1.2x",
    verdict(sa / sf <= 1.2)
  printf line, "instructions, gas-window floor", sprintf("%.1f million", ia / 1e6),
    sprintf("866x636, UKai label %.1f million", if_ / 1e6), sprintf("%.2fx", ia / if_), "<= 1.2x",
    verdict(ia / if_ <= 1.2)
  printf line, "batch, " n " cases, 1 job (" br "x)", sprintf("%.0f cases/s", n / b1),
    sprintf("%.2f s", b1), "", "", ""
  printf line, "batch, " mj " jobs", sprintf("%.0f cases/s", n / bm), sprintf("%.2f s", bm), "",
    "", ""
  printf line, "batch, " jobs " jobs (every core)", sprintf("%.0f cases/s", n / ba),
    sprintf("%.2f s", ba), "", "", ""
  printf line, "batch, " jobs " jobs against the peer", sprintf("%.0f cases/s", n / ba),
    sprintf("Python peer %.0f cases/s", n / bp), sprintf("%.1fx", bp / ba), ">= 50x",
    verdict(bp / ba >= 50) (same ? " (original keys only)" : " (outputs differ)")
  printf line, "batch, 1 job against the peer", sprintf("%.0f cases/s", n / b1),
    sprintf("Python peer %.0f cases/s", n / bp), sprintf("%.1fx", bp / b1), "",
    same ? "(original keys only)" : "(outputs differ)"
  printf line, "batch, 1 job against the script", sprintf("%.0f cases/s", n / b1),
    sprintf("three results %.0f cases/s", n / bre), sprintf("%.1fx", bre / b1), "",
    rsame ? "(same three results)" : "(results differ)"
  printf line, "batch, " jobs " jobs against the script", sprintf("%.0f cases/s", n / ba),
    sprintf("three results %.0f cases/s", n / bre), sprintf("%.1fx", bre / ba), "",
    rsame ? "(same three results)" : "(results differ)"
  printf line, "piped, " np " cases, " mj " jobs", sprintf("%.0f cases/s", np / bpm),
    sprintf("file %.0f cases/s", np / bfm), sprintf("%.2fx", bpm / bfm), "<= 1.1x",
    verdict(bpm / bfm <= 1.1)
  printf line, "piped, " np " cases, " jobs " jobs", sprintf("%.0f cases/s", np / bpa),
    sprintf("file %.0f cases/s", np / bfa), sprintf("%.2fx", bpa / bfa), "<= 1.1x",
    verdict(bpa / bfa <= 1.1)
  printf line, "batch, " mj " jobs against 1 job", sprintf("%.0f cases/s", n / bm),
    sprintf("1 job %.0f cases/s", n / b1), sprintf("%.2fx", b1 / bm), ">= 5x",
    (free >= 8 ? verdict(b1 / bm >= 5) " (" free " cores free)" : "not measurable: " free " cores free")
  if (bf > 0) {
    printf line, "batch, 1 job against the floor", sprintf("%.0f cases/s", n / b1),
      sprintf("simdjson %.0f cases/s", n / bf), sprintf("%.1fx", b1 / bf), "", "(time ratio)"
    printf line, "batch, 1 job against the tight floor", sprintf("%.0f cases/s", n / b1),
      sprintf("iterate_many %.0f cases/s", n / bfmany), sprintf("%.1fx", b1 / bfmany), "<= 3x",
      verdict(b1 / bfmany <= 3) " (time ratio)"
  } else {
    printf line, "batch against the floor", "-", "simdjson not installed", "", "", ""
  }
  printf line, "instructions a case, 1 job", sprintf("%.1f k", bi / 1000),
    sprintf("with start-up %.1f k", bia / 1000), "", "<= 35 k", verdict(bi <= 35000)
  printf line, "peak memory, " nm " cases", sprintf("%.1f MiB", rm / 1024),
    sprintf("%d cases %.1f MiB", n, rp / 1024), sprintf("%.2fx", rm / rp), "<= 1.1x",
    verdict(rm / rp <= 1.1) sprintf(" (piped, %d jobs, %.0f s)", jobs, mt)
  printf line, "gas statement --report (" tr "x)", sprintf("%.2f ms", gc * 1000),
    sprintf("libzip alone %.2f ms", gz * 1000), sprintf("%.2fx", gc / gz), "<= 2x",
    verdict(gc / gz <= 2)
  printf line, "liquefied statement --report", sprintf("%.2f ms", lc * 1000),
    sprintf("libzip alone %.2f ms", lz * 1000), sprintf("%.2fx", lc / lz), "<= 2x",
    verdict(lc / lz <= 2)
  printf line, sn " statements, batch, " mj " jobs (" sbr "x)", sprintf("%.3f s", sm),
    sprintf("1 job %.3f s", s1), sprintf("%.2fx", s1 / sm), ">= 4x",
    (sfree >= 8 ? verdict(s1 / sm >= 4) " (" sfree " cores free)" : "not measurable: " sfree " cores free")
}'
echo "batch: the Python peer's answers against valdoria-calc's: $peer_check (the peer handles the generated cases' keys only: no --substance, relief conditions, project data or statements)"
echo "batch: the plain script against valdoria-calc: $results_check"
echo "load average (1, 5, 15 min): before $load_before, before the batch $load_batch, before the batch of statements $load_statements, after $load_after; $(nproc) CPUs visible, so about $free_cores free for the batch; batch on 1, $mid_jobs and $batch_jobs jobs"

echo
VALDORIA_BENCH_BUILD="$build" bench/verify.sh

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
