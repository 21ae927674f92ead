#!/usr/bin/env bash
# Builds the reader fuzzer with clang's libFuzzer and runs it for a bounded time.
# usage: run_fuzz.sh <repo root> <work dir> <seconds>
# The compiler is $FUZZ_CXX (the build sets it), else clang++.
set -u
root=$1 work=$2 seconds=${3:-15}
cxx=${FUZZ_CXX:-clang++}
mkdir -p "$work/corpus"
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/lumablit/include" -I"$root/lumablit/src" \
  "$root/tests/lumablit/fuzz/fuzz_readers.cpp" "$root/lumablit/src/bmp.cpp" \
  -o "$work/fuzz_readers" || exit 1
cd "$work" || exit 1
LUMABLIT_SEED_DIR="$work/corpus" ./fuzz_readers -max_total_time="$seconds" -max_len=4096 \
  -print_final_stats=1 corpus
