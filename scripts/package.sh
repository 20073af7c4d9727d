#!/usr/bin/env bash
# Builds the Debian package with cpack -G DEB and prints its file name.
#
#   scripts/package.sh [--build-dir DIR] [--output DIR]
#
# Without --build-dir it configures and builds a Release tree in
# build-package/ (no tests). With one, it packages that tree as it is built
# (the test run packages its own build). The package's dependencies on
# shared libraries come from dpkg-shlibdeps (dpkg-dev). The .deb lands in
# --output (default: the build directory).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build=""
output=""
while (( $# > 0 )); do
  case "$1" in
    --build-dir) build="$(cd "$2" && pwd)"; shift 2 ;;
    --output) mkdir -p "$2"; output="$(cd "$2" && pwd)"; shift 2 ;;
    *) echo "usage: $0 [--build-dir DIR] [--output DIR]" >&2; exit 2 ;;
  esac
done
for tool in cpack dpkg-shlibdeps dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "$0: $tool is missing (scripts/packages.txt lists cmake and dpkg-dev)" >&2
    exit 1
  fi
done
if [[ -z $build ]]; then
  build="$top/build-package"
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF >&2
  cmake --build "$build" -j "$jobs" >&2
fi
[[ -n $output ]] || output="$build"
# A staging folder of its own, so that two runs never share one.
stage="$(mktemp -d "$output/.cpack.XXXXXX")"
trap 'rm -rf "$stage"' EXIT
(cd "$build" && cpack -G DEB -B "$stage" >&2)
shopt -s nullglob
debs=("$stage"/*.deb)
if (( ${#debs[@]} != 1 )); then
  echo "$0: cpack made ${#debs[@]} packages, expected one" >&2
  exit 1
fi
mv -f "${debs[0]}" "$output/"
echo "$output/$(basename "${debs[0]}")"
