#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each (docs/fuzzing.md):
#   fuzz/run.sh [SECONDS] [BUILD_DIR]        defaults: 60 s, build-fuzz
# Each run starts from the seeds in fuzz/corpus/TARGET and the inputs earlier runs of this build
# kept (BUILD_DIR/fuzz-corpus/TARGET), with the target's dictionary when it has one. One line per
# target tells its executions; a crash or a broken property stops the script with exit code 1,
# the input kept as BUILD_DIR/fuzz-artifacts/TARGET-crash-* (docs/fuzzing.md says how it becomes
# a test case).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${2:-build-fuzz}
targets=(datetime decimal number_display settings script command_line save_text)

for t in "${targets[@]}"; do
  if [ ! -x "$build/${t}_fuzz" ]; then
    echo "fuzz: $build/${t}_fuzz is missing: build the fuzz targets first (make fuzz)" >&2
    exit 1
  fi
done

# ASan's and UBSan's reports stop the run; leaks count as crashes too.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"
total=0
for t in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$t"
  mkdir -p "$corpus"
  dict=()
  [ -f "fuzz/dictionaries/$t.dict" ] && dict=(-dict="fuzz/dictionaries/$t.dict")
  log="$build/fuzz-logs/$t.log"
  # The working directory is the build's, so nothing a run names lands in the tree.
  if ! "$build/${t}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/fuzz-artifacts/$t-" "${dict[@]}" "$corpus" "fuzz/corpus/$t" >"$log" 2>&1; then
    echo "fuzz: $t FAILED; the input is in $build/fuzz-artifacts/ and the log in $log:" >&2
    grep -E 'fuzz property broken|ERROR: |SUMMARY|runtime error|Test unit written' "$log" | head -20 >&2 || tail -30 "$log" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -Eo 'cov: [0-9]+' "$log" | tail -1 | sed 's/cov: //')
  echo "fuzz: $t: ${runs:-0} executions in $seconds s, coverage ${cov:-?} edges, no crash"
  total=$((total + ${runs:-0}))
done
echo "fuzz: ${#targets[@]} targets, $total executions, 0 crashes"
