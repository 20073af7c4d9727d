#!/usr/bin/env bash
# Installs what is missing, builds in build/, starts CUPS with a PDF queue
# (when root) and runs the whole test suite through ctest. Then builds the
# suite again with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs it there too (QM_SANITIZE_TESTS=0 skips that pass).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
"$top/scripts/setup.sh" -DQM_BUILD_TESTS=ON
"$top/scripts/start-cups.sh"
(cd "$top/build" && ctest --output-on-failure -j "$jobs" "$@")

if [[ ${QM_SANITIZE_TESTS:-1} != 0 ]]; then
  echo "== the suite again under AddressSanitizer and UndefinedBehaviorSanitizer =="
  cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_TESTS=ON
  cmake --build "$top/build-sanitize" -j "$jobs"
  (cd "$top/build-sanitize" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j "$jobs" "$@")
fi
