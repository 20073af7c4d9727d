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

sanitized=(tst_inifile tst_canvas tst_controls tst_labellayout tst_stream tst_filer tst_graphicdata
           tst_panel tst_placement tst_selectionframe tst_shapes tst_textlabel tst_layouteditor
           tst_counterlabel tst_symbollabel tst_multiline tst_metafile tst_image tst_svgpicture tst_supershape
           tst_supershapedialog tst_panelcommands tst_undo tst_dragdrop tst_catalogue tst_barcode)
if [[ ${QM_SANITIZE_TESTS:-1} != 0 ]]; then
  echo "== tests again under AddressSanitizer and UndefinedBehaviorSanitizer =="
  # With optimisation, so the code checked is the code that ships.
  # The list becomes one target, so its tests build in parallel (make
  # builds several named targets one after another).
  cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${debug_flags[@]}" -DQM_SANITIZE=ON -DQM_BUILD_TESTS=ON \
        -DQM_SANITIZED_TESTS="$(IFS=';'; echo "${sanitized[*]}")"
  if [[ ${QM_SANITIZE_TESTS:-1} == all ]]; then
    cmake --build "$top/build-sanitize" -j "$jobs"
    select=()
  else
    cmake --build "$top/build-sanitize" -j "$jobs" --target qm_sanitized_tests
    select=(-R "^($(IFS='|'; echo "${sanitized[*]}"))\$")
  fi
  (cd "$top/build-sanitize" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j "$jobs" "${select[@]}" "$@")
fi
