#!/usr/bin/env bash
# Installs what is missing, builds in build/, starts CUPS with a PDF queue
# (when root) and runs the whole test suite through ctest. Then builds the
# tests that read untrusted input and drive the design surface (files,
# pictures, the catalogue reader's stream, preferences, the panel and its
# objects) again with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs them there too. QM_SANITIZE_TESTS=0 skips that
# pass, QM_SANITIZE_TESTS=all runs the whole suite under the sanitizers.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
# Line tables only (-g1): stack traces keep their file and line, and the two
# builds take about a quarter less compiling than with full debug info.
debug_flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
"$top/scripts/setup.sh" -DQM_BUILD_TESTS=ON "${debug_flags[@]}"
"$top/scripts/start-cups.sh"
(cd "$top/build" && ctest --output-on-failure -j "$jobs" "$@")

if [[ ${QM_SANITIZE_TESTS:-1} != 0 ]]; then
  echo "== tests again under AddressSanitizer and UndefinedBehaviorSanitizer =="
  # With optimisation, so the code checked is the code that ships.
  # The tests are listed once, in tests/sanitized-tests.txt: CMake builds
  # them as one target (so they build in parallel) and labels them.
  cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${debug_flags[@]}" -DQM_SANITIZE=ON -DQM_BUILD_TESTS=ON
  if [[ ${QM_SANITIZE_TESTS:-1} == all ]]; then
    cmake --build "$top/build-sanitize" -j "$jobs"
    select=()
  else
    cmake --build "$top/build-sanitize" -j "$jobs" --target qm_sanitized_tests
    select=(-L '^sanitized$')
  fi
  (cd "$top/build-sanitize" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j "$jobs" "${select[@]}" "$@")
fi
