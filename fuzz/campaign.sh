#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build for N minutes on K cores (K processes
# per target, one target after another, sharing a working corpus) and prints the
# inputs executed and the findings (crash, leak, timeout and out-of-memory inputs)
# of each. The working corpora and findings stay in OUT for a look afterwards.
#   fuzz/campaign.sh [MINUTES] [CORES] [BUILD_DIR] [OUT]
# BUILD_DIR is a build made by scripts/sanitize (default build-sanitize).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
minutes=${1:-10}
cores=${2:-2}
build=${3:-$here/../build-sanitize}
out=${4:-$(mktemp -d)}
export ALSOFT_DRIVERS=null
export LSAN_OPTIONS="suppressions=$here/../scripts/lsan-suppressions.txt:print_suppressions=0"
total_findings=0
printf '%-10s %12s %10s %s\n' target execs findings folder
for target in scene shipped tree scenario; do
  bin="$build/fuzz/fuzz_$target"
  if [ ! -x "$bin" ]; then echo "$bin missing: build with scripts/sanitize first" >&2; exit 2; fi
  work="$out/$target"
  mkdir -p "$work/corpus" "$work/findings"
  cp -n "$here/corpus/$target"/* "$work/corpus/"
  pids=()
  for k in $(seq 1 "$cores"); do
    "$bin" -max_total_time=$((minutes * 60)) -seed="$k" -max_len=20000 -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" > "$work/log-$k.txt" 2>&1 &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || true; done
  execs=0
  for k in $(seq 1 "$cores"); do
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log-$k.txt" | tail -1)
    execs=$((execs + ${n:-0}))
  done
  findings=$(find "$work/findings" -type f | wc -l)
  total_findings=$((total_findings + findings))
  printf '%-10s %12d %10d %s\n' "$target" "$execs" "$findings" "$work"
done
[ "$total_findings" -eq 0 ]
