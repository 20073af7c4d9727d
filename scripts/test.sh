#!/usr/bin/env bash
# Installs what is missing, builds in build/, starts CUPS with a PDF queue
# (when root) and runs the whole test suite through ctest.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh" -DQM_BUILD_TESTS=ON
"$top/scripts/start-cups.sh"
cd "$top/build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"
