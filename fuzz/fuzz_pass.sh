#!/bin/sh
# A short libFuzzer pass of one target, for CTest: a fixed number of inputs from
# a copy of the seed corpus (libFuzzer adds what it finds to the corpus folder).
#   fuzz/fuzz_pass.sh TARGET CORPUS WORK_DIR RUNS
set -eu
target=$1 corpus=$2 work=$3 runs=$4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
cp "$corpus"/* "$work/corpus/"
exec "$target" -runs="$runs" -seed=1 -max_len=20000 -timeout=20 -rss_limit_mb=2048 \
  -artifact_prefix="$work/findings/" -print_final_stats=1 "$work/corpus"
