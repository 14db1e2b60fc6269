#!/bin/sh
# Builds the scene-loader fuzz target with clang-14's libFuzzer in its own build
# folder and runs a fixed number of inputs from the seed corpus. Exits 0 when
# clang-14 is not installed (the replay test of the main build still runs).
#   fuzz/run_fuzz.sh BUILD_DIR [RUNS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
runs=${2:-3000}
if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "clang++-14 not found: fuzz target not built"
  exit 0
fi
launcher=""
command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S "$here/standalone" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 $launcher >/dev/null
cmake --build "$build" --target fuzz_scene_loader
# libFuzzer adds what it finds to the corpus folder: work on a copy.
rm -rf "$build/corpus"
cp -r "$here/corpus/scene" "$build/corpus"
"$build/fuzz_scene_loader" -runs="$runs" -seed=1 -max_len=4096 -timeout=10 -rss_limit_mb=2048 "$build/corpus"
