#!/usr/bin/env bash
# Checks a built web library cache: compiles and links scripts/web/probe/ against it the way
# the game's build does, then runs it under node, where GMP, SQLite, Box2D, SDL's software
# renderer, SDL_image's PNG round trip, SDL_ttf with a preloaded DejaVu font and the header-only
# libraries each do one job with a known answer; then CTest runs a GoogleTest program under node.
# Prints one line per check and "N passed, N failed", then CTest's summary; exits non-zero when
# the cache is missing or a check fails.
#
#   scripts/web/check-libs.sh [build folder]   (default: a temporary folder, removed after)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
prefix="$(bash "$here/build-libs.sh" --prefix)"
[ -f "$prefix/KEY" ] || { echo "web check: no built libraries at $prefix: run make web-libs" >&2; exit 1; }

if [ -n "${1:-}" ]; then
  build="$1"
else
  build="$(mktemp -d)"
  trap 'rm -rf "$build"' EXIT
fi
mkdir -p "$build"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

cmake -S "$here/probe" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/web/toolchain.cmake" \
  -DBEAMFALL_WEB_PREFIX="$prefix" > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" > "$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }
(cd "$build" && node --no-experimental-fetch web_probe.js --seed 7)
ctest --test-dir "$build" --output-on-failure
