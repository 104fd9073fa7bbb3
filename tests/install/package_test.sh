#!/usr/bin/env bash
# The Debian package: CPack builds it from the build (into a scratch folder), its control names
# the game and depends only on packages this machine has installed (what apt would fetch on a
# clean one), dpkg installs it into a throwaway root (its own database, so this machine's stays
# untouched), the game installed there plays and saves, and dpkg removes every file again.
#
#   package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$source/tests/install/checks.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/beamfall-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/package/beamfall_*.deb)

[ "$(dpkg-deb -f "$deb" Package)" = beamfall ] || fail "the package is not named beamfall"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in games"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libbox2d2 libsqlite3-0 libfontconfig1; do
    case ", $depends" in *", $library "* | *", $library,"*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done
# Each dependency (the first of any alternatives) is a package this machine has installed, or one
# that an installed package provides (libspdlog1.10-fmt9).
dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n' | awk '$1 == "ii" { $1 = ""; print }' |
    tr ',' ' ' | sed 's/([^)]*)//g' | tr ' ' '\n' | sort -u >"$scratch/installed.txt"
echo "$depends" | tr ',' '\n' | sed 's/|.*//; s/(.*//; s/ //g' >"$scratch/depends.txt"
while read -r name; do
    grep -qx "$name" "$scratch/installed.txt" || fail "Depends names $name, which is not installed here"
done <"$scratch/depends.txt"

# A throwaway root with an empty dpkg database: the dependencies are not in it, so they are
# forced (they are this machine's own libraries, checked above).
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkgr() { dpkg --root="$root" --force-not-root --force-script-chrootless --log=/dev/null "$@"; }
dpkgr --force-depends -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -i failed"; }
[ "$(dpkg-query --root="$root" -W -f='${Status}' beamfall)" = "install ok installed" ] || fail "dpkg does not list beamfall as installed"

check_layout "$root/usr" "$build" "$source"
play "$root/usr" "$scratch" "$scratch/save.db"
check_played "$scratch" "$scratch/save.db"

dpkgr -r beamfall >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -r failed"; }
left=$(find "$root" -path "$root/var" -prune -o -type f -print)
[ -z "$left" ] || fail "dpkg -r left files behind: $left"
case "$(dpkg-query --root="$root" -W -f='${db:Status-Abbrev}' beamfall 2>/dev/null)" in ii*) fail "dpkg still lists beamfall as installed" ;; esac
echo "the package $(basename "$deb") installs, plays and goes"
