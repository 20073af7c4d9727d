#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for the
# given number of seconds (default 60), starting from the test suite's files.
# Prints libFuzzer's own figures (executions, coverage) for every target and
# fails when a target finds a crash, a hang or a sanitizer report.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
jobs="$(nproc 2>/dev/null || echo 2)"

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
for pkg in clang-14 libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    "${sudo_cmd[@]}" apt-get update
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends clang-14 libclang-rt-14-dev
    break
  fi
done

CXX=clang++-14 cmake -S "$top" -B "$top/build-fuzz" -DQM_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build-fuzz" -j "$jobs"

status=0
for target in fuzz_reader fuzz_graphicdata fuzz_labels fuzz_metafile fuzz_catalogue fuzz_csv; do
  bin="$top/build-fuzz/bin/$target"
  [[ -x $bin ]] || continue
  corpus="$top/build-fuzz/corpus-$target"
  mkdir -p "$corpus"
  case $target in
    fuzz_reader) seeds="$top/tests/data/labels" ;;
    fuzz_labels) seeds="$top/tests/fuzz/seeds" ;;
    fuzz_graphicdata) seeds="$top/tests/data/pictures" ;;
    fuzz_metafile) seeds="$top/tests/data/pictures" ;;
    fuzz_catalogue) seeds="$top/tests/fuzz/seeds-catalogue" ;;
    fuzz_csv) seeds="$top/tests/fuzz/seeds-csv" ;;
  esac
  log="$top/build-fuzz/$target.log"
  echo "== $target for ${seconds}s (log: $log)"
  if QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
      "$bin" -max_total_time="$seconds" -timeout=10 -max_len=65536 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$top/build-fuzz/$target-" "$corpus" "$seeds" >"$log" 2>&1; then
    grep -E '^#[0-9]+.*DONE|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb' "$log" || true
  else
    status=1
    echo "$target found a problem:"
    grep -E 'ERROR|SUMMARY|artifact' "$log" | head -n 20
  fi
done
exit "$status"
