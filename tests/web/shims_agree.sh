#!/usr/bin/env bash
# The web build's shims hold to the native C++ library: tests/web/charconv_table.cpp (floating
# from_chars and to_chars on a table of texts and values, through <bit>'s bit_cast) is built
# natively with g++ and for the web with em++ over cmake/web/shims/, run (the web one under node),
# and the two outputs must be the same line for line. The settings' and the command line's
# numbers are read through that from_chars, so a difference here would be a different game.
#
#   tests/web/shims_agree.sh            (make web-node-test runs it)
#
# Exit 0 when they agree, 1 with the differing lines, 2 when a tool or the library cache is missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
for tool in g++ em++ node; do
  command -v "$tool" >/dev/null || { echo "shims_agree: $tool is not installed (scripts/web/setup.sh)" >&2; exit 2; }
done
prefix="$(bash "$root/scripts/web/build-libs.sh" --prefix)"
[[ -f "$prefix/include/fast_float/fast_float.h" ]] || { echo "shims_agree: no library cache at $prefix: run make web-libs" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
table="$root/tests/web/charconv_table.cpp"
g++ -std=c++20 -O1 -Wall -Wextra "$table" -o "$work/native"
NODE_PATH=/usr/share/nodejs em++ -std=c++20 -O1 -Wall -Wextra -fexceptions -isystem "$root/cmake/web/shims" \
  -isystem "$prefix/include" "$table" -o "$work/web.js"
"$work/native" >"$work/native.txt"
node --no-experimental-fetch "$work/web.js" >"$work/web.txt"
if ! diff -u "$work/native.txt" "$work/web.txt" >"$work/diff.txt"; then
  echo "FAIL: the web shims answer differently from the native C++ library (- native, + web):" >&2
  grep '^[-+][^-+]' "$work/diff.txt" | head -40 >&2
  exit 1
fi
echo "same: $(wc -l <"$work/native.txt") answers of from_chars and to_chars (float and double) agree with the native library"
