#!/usr/bin/env bash
# Installs what is missing, builds in build/ and starts Quillmark.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh" -DQM_BUILD_TESTS=ON
exec "$top/build/bin/quillmark" "$@"
