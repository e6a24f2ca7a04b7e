#!/usr/bin/env bash
# Runs each libFuzzer target for SECONDS (default 60), two at a time, starting from the seed
# corpus in fuzz/corpus/<target>/ and growing a working corpus outside the repo; prints each
# target's executions and coverage. A finding stops that target and leaves crash-*/leak-*/
# timeout-* in the work folder; the script then exits non-zero.
#   fuzz/run.sh [SECONDS] [TARGET...]
# Environment: BUILD (default build/fuzz), WORK (default $BUILD/work), JOBS (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${BUILD:-build/fuzz}
work=${WORK:-$build/work}
jobs=${JOBS:-2}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(parse_number strict_number format_fixed gas_relief fire_exposure batch_line docx_writer
           statement_file statement_bytes statement_parts)
fi

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVALDORIA_FUZZ=ON >/dev/null
# Only the fuzz targets: the rest of the tree (the PDF module, linked with --no-undefined) does not
# link with the sanitizers' runtime left to the executables.
cmake --build "$build" --parallel "$jobs" --target "${targets[@]/#/fuzz_}" >/dev/null

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

run_one() {
  local name=$1 dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/findings"
  local status=0 max_len=4096
  case $name in statement_*) max_len=65536 ;; esac  # whole statements and their parts
  "$build/fuzz/fuzz_$name" "$dir/corpus" "fuzz/corpus/$name" -max_total_time="$seconds" \
    -max_len="$max_len" -timeout=10 -rss_limit_mb=1536 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" >"$dir/log" 2>&1 || status=$?
  local last execs
  last=$(grep -E '^#[0-9]+' "$dir/log" | tail -n 1 || true)
  execs=$(grep -E '^stat::number_of_executed_units' "$dir/log" | awk '{print $2}' || true)
  printf '%-14s status %d  executions %s  last: %s\n' "$name" "$status" "${execs:-?}" "$last"
  if [ "$status" -ne 0 ]; then
    grep -E 'property broken|ERROR|SUMMARY|runtime error' "$dir/log" | head -n 5 || true
    ls "$dir/findings"
  fi
  return "$status"
}

failed=0
running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
