#!/usr/bin/env bash
# The installed game plays where it was installed, and from nothing else: `cmake --install` into
# a scratch prefix, which is then moved (so no path the build knew can be what the program
# finds), and the moved program plays 5 s headless with a scratch HOME, saves and takes a
# screenshot while fontconfig offers no font at all (it draws with the fonts it carries). Then
# its data folder is renamed: it stops with exit code 5, says where it looked and writes nothing.
#
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$source/tests/install/checks.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/beamfall-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The build tree reads the source's data/ itself (a link), so an edit there needs no build.
[ "$(readlink -f "$build/data")" = "$(readlink -f "$source/data")" ] || fail "$build/data is not a link to $source/data"

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
prefix=$scratch/moved
mv "$scratch/prefix" "$prefix"
check_layout "$prefix" "$build" "$source"

play "$prefix" "$scratch" "$scratch/save.db"
check_played "$scratch" "$scratch/save.db"

# Without its data folder the program says where it looked and stops before touching anything.
mv "$prefix/share/beamfall" "$prefix/share/beamfall.hidden"
play "$prefix" "$scratch" "$scratch/second.db"
[ "$code" = 5 ] || fail "without its data the game exited with $code, not 5: $(cat "$scratch/err.txt")"
grep -qF "$prefix/share/beamfall (no such folder)" "$scratch/err.txt" || fail "the error does not name the folder: $(cat "$scratch/err.txt")"
[ ! -e "$scratch/second.db" ] || fail "a save was written without the data"
echo "the installed game plays from $prefix"
