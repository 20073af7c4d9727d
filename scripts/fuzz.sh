#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for the
# given number of seconds (default 60), starting from the test suite's files.
# Prints libFuzzer's own figures (executions, coverage) for every target.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
CXX=clang++-14 cmake -S "$top" -B "$top/build-fuzz" -DQM_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build-fuzz" -j "$(nproc 2>/dev/null || echo 2)"
for target in fuzz_reader fuzz_graphicdata; do
  bin="$top/build-fuzz/bin/$target"
  [[ -x $bin ]] || continue
  corpus="$top/build-fuzz/corpus-$target"
  mkdir -p "$corpus"
  seeds=()
  case $target in
    fuzz_reader) seeds=("$top/tests/data/labels") ;;
    fuzz_graphicdata) seeds=("$top/tests/data/pictures") ;;
  esac
  existing=()
  for s in "${seeds[@]}"; do [[ -d $s ]] && existing+=("$s"); done
  echo "== $target for ${seconds}s"
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$bin" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" "${existing[@]}" 2>&1 | grep -E '^(#[0-9]+.*DONE|stat::|==|INFO: seed)|ERROR|SUMMARY|Done' || true
done
