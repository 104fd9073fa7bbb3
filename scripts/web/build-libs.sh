#!/usr/bin/env bash
# Builds the libraries of the browser build for wasm32, from Debian's own source packages, into a
# cache outside the clone:
#
#   ${BEAMFALL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/beamfall-web}/<key>/
#
# The key is a hash of the emscripten version, the recipes (libs.mk but its comments) and the
# version of every source package and header package that goes in; KEY in the prefix holds the
# readable list. A new Debian version or a changed recipe makes a new key and so a new build; the
# same ones never rebuild. A build happens in a staging folder beside the cache and is renamed
# into place only when everything is built, so a failed build leaves nothing that looks complete.
# The prefix names itself (pkg-config files, sdl2-config): the cache is used where it was built.
#
#   build-libs.sh            build when missing (a line as each library starts and ends), else
#                            only say where the cache is
#   build-libs.sh --prefix   print the prefix the current versions map to (built or not)
#   build-libs.sh --key      print the readable key
#   build-libs.sh --root     print the cache folder (all keys, the downloads, the apt lists)
#
# JOBS (default: nproc) bounds the compilers running at once across all libraries: the recipes
# run under one make jobserver (libs.mk), so SDL2's long serial configure overlaps GMP's build.
#
# The source packages are fetched with a private apt configuration (its own deb-src lines, lists
# and cache under <cache>/apt), made from the machine's own deb lines; the machine's apt sources
# are never changed. Those lists are refreshed only when missing or older than the machine's own,
# so a warm run needs no network.
set -euo pipefail
# The whole script is one block, read before any of it runs: a checkout that changes this file
# during a build cannot make bash go on reading at the old offsets.
{

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="${BEAMFALL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/beamfall-web}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian source packages built here, and the header-only packages copied into the prefix as
# Debian ships them (the web compiler never looks into /usr/include).
source_packages=(libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer box2d sqlite3 gmp zlib freetype
  googletest)
header_packages=(nlohmann-json3-dev libcli11-dev libspdlog-dev libfmt-dev libtweeny-dev libglm-dev
  libfast-float-dev)

mode=build
case "${1:-}" in
  "") ;;
  --prefix) mode=prefix ;;
  --key) mode=key ;;
  --root) echo "$root"; exit 0 ;;
  *) echo "web-libs: unknown option '$1' (expected --prefix, --key or --root)" >&2; exit 2 ;;
esac

say() { echo "web-libs: $*" >&2; }
die() { say "$*"; exit 1; }

command -v emcc >/dev/null || die "emcc is missing: run scripts/web/setup.sh"
# emcc's optimizer needs Debian's acorn, which lives outside node's default paths. Without it
# every optimized link fails, and configure scripts read that as "the compiler cannot link".
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
mkdir -p "$root"
exec 9>"$root/.lock"
flock 9

# ---- the private apt configuration -------------------------------------------------------------

apt_dir="$root/apt"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")

# Prints one deb-src line for every deb entry of the machine's own sources whose suite is this
# release, its -updates or its -security (bookworm, bookworm-updates, bookworm-security), from
# both the one-line and the deb822 formats. Third-party repositories (no deb-src) and backports
# (not what the release ships, though their versions are higher) are left out.
deb_src_lines() {
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [ -n "$codename" ] || die "cannot tell this system's release from /etc/os-release"
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list; do [ -f "$f" ] && files+=("$f"); done
  if [ ${#files[@]} -gt 0 ]; then
    awk -v rel="$codename" '
      $1 == "deb" {
        i = 2; opts = ""
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts $i " "; i++ } opts = opts $i " "; i++ }
        if ($(i + 1) != rel && $(i + 1) != rel "-updates" && $(i + 1) != rel "-security") next
        line = "deb-src " opts; for (; i <= NF; i++) line = line $i " "; print line
      }' "${files[@]}"
  fi
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" '
      function flush(   n, us, ss, i, j, o) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          o = (signed != "") ? "[signed-by=" signed "] " : ""
          n = split(uris, us, " "); split(suites, ss, " ")
          for (i = 1; i <= n; i++) for (j in ss)
            if (ss[j] == rel || ss[j] == rel "-updates" || ss[j] == rel "-security") print "deb-src " o us[i] " " ss[j] " " comps
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { next }  # a continuation line (an inline key): not a path, so left out
      {
        key = tolower($1); sub(/:$/, "", key); val = $0; sub(/^[^:]*:[ \t]*/, "", val)
        if (key == "types") types = val; else if (key == "uris") uris = val
        else if (key == "suites") suites = val; else if (key == "components") comps = val
        else if (key == "signed-by") signed = val; else if (key == "enabled") enabled = tolower(val)
      }
      END { flush() }' "$f"
  done
}

# Refreshes the private lists when the deb-src lines changed, when they were never fetched, or
# when the machine's own lists are newer (someone ran apt-get update: Debian may have moved on).
refresh_lists() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local wanted
  wanted="$(deb_src_lines)"
  [ -n "$wanted" ] || die "found no Debian deb lines in /etc/apt to make deb-src lines from"
  local stamp="$apt_dir/updated"
  if [ -f "$stamp" ] && [ "$wanted" = "$(cat "$apt_dir/sources.list" 2>/dev/null)" ] &&
     [ -z "$(find /var/lib/apt/lists -maxdepth 1 -name '*Release' -newer "$stamp" -print -quit)" ]; then
    return 0
  fi
  printf '%s\n' "$wanted" > "$apt_dir/sources.list"
  say "fetching Debian's source lists (private apt configuration in $apt_dir)"
  if apt-get "${apt_opts[@]}" -qq update; then
    touch "$stamp"
  elif [ -f "$stamp" ]; then
    say "could not refresh the source lists; going on with the ones from $(date -r "$stamp")"
  else
    die "could not fetch Debian's source lists (apt-get update with $apt_dir/sources.list)"
  fi
}

refresh_lists

# The version of each source package: the highest the lists hold (bookworm-security over bookworm).
declare -A version=()
while read -r name v; do
  if [ -z "${version[$name]:-}" ] || dpkg --compare-versions "$v" gt "${version[$name]}"; then
    version[$name]="$v"
  fi
done < <(apt-cache "${apt_opts[@]}" showsrc --only-source "${source_packages[@]}" 2>/dev/null |
  awk '/^Package:/ { p = $2 } /^Version:/ { print p, $2 }')
for name in "${source_packages[@]}"; do
  [ -n "${version[$name]:-}" ] || die "Debian's source lists hold no '$name' (see $apt_dir/sources.list)"
done

# ---- the key ------------------------------------------------------------------------------------

emscripten_version="$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || emcc -dumpversion)"
declare -A header_version=()
for p in "${header_packages[@]}"; do
  header_version[$p]="$(dpkg-query -W -f='${Version}' "$p" 2>/dev/null)" ||
    die "$p is missing: run scripts/web/setup.sh"
done
key_text() {
  echo "emscripten $emscripten_version"
  echo "recipes $(grep -v '^[[:space:]]*#' "$here/libs.mk" | sha256sum | cut -c1-16)"
  for name in "${source_packages[@]}"; do echo "source $name ${version[$name]}"; done
  for p in "${header_packages[@]}"; do echo "headers $p ${header_version[$p]}"; done
}
key="$(key_text)"
hash="$(printf '%s\n' "$key" | sha256sum | cut -c1-16)"
prefix="$root/${emscripten_version%%~*}-$hash"
prefix="${prefix//[^A-Za-z0-9\/._+-]/_}"

case "$mode" in
  prefix) echo "$prefix"; exit 0 ;;
  key) printf '%s\n' "$key"; exit 0 ;;
esac

if [ -f "$prefix/KEY" ]; then
  say "cached in $prefix"
  exit 0
fi

# ---- a cold build -------------------------------------------------------------------------------

started=$SECONDS
staging="$root/.staging-$hash.$$"
dest="$staging/dest"        # DESTDIR: the files land in $dest$prefix, then move to $prefix
work="$staging/work"
logs="$staging/logs"
rm -rf "$root"/.staging-*   # left by a build that was killed (the lock says none is running)
mkdir -p "$dest$prefix" "$work/src" "$work/build" "$logs" "$root/downloads"
cleanup() {
  local rc=$?
  if [ $rc -ne 0 ] && [ -d "$logs" ]; then
    rm -rf "$root/last-failure"; cp -r "$logs" "$root/last-failure"
    say "failed; the logs are in $root/last-failure"
  fi
  rm -rf "$staging"
  exit $rc
}
trap cleanup EXIT
say "building for wasm32 into $prefix (JOBS=$jobs)"

# The downloads are kept (they are keyed by version in their own names), so a recipe change
# does not fetch again.
for name in "${source_packages[@]}"; do
  v="${version[$name]}"
  dsc="$root/downloads/${name}_${v#*:}.dsc"
  if [ ! -f "$dsc" ]; then
    (cd "$root/downloads" && apt-get "${apt_opts[@]}" -qq source --download-only "$name=$v") \
      > "$logs/fetch-$name.log" 2>&1 || { cat "$logs/fetch-$name.log" >&2; die "could not fetch $name $v"; }
  fi
  dpkg-source --no-check -x "$dsc" "$work/src/$name" > "$logs/unpack-$name.log" 2>&1 ||
    { cat "$logs/unpack-$name.log" >&2; die "could not unpack $dsc"; }
done

# The header-only libraries, as Debian ships them.
for p in "${header_packages[@]}"; do
  dpkg -L "$p" | grep '^/usr/include/.' | while read -r f; do
    [ -f "$f" ] && install -D -m 644 "$f" "$dest$prefix/include/${f#/usr/include/}"
  done
done

WEB_SRC="$work/src" WEB_BUILD="$work/build" WEB_DEST="$dest" WEB_PREFIX="$prefix" WEB_LOGS="$logs" \
  make -f "$here/libs.mk" -j"$jobs" --no-print-directory || {
  for started_stamp in "$work/build"/*.start; do
    lib="$(basename "$started_stamp" .start)"
    [ -f "$work/build/$lib.done" ] && continue
    say "---- the end of $lib's log"; tail -n 30 "$logs/$lib.log" >&2
  done
  die "a library failed to build"
}

# A path into DEST/PREFIX that a library recorded (FreeType's config names the libz.a it was
# given) means the same file at PREFIX once moved. Nothing else may point into the staging folder.
grep -rlIZ "$dest$prefix" "$dest$prefix" | xargs -0 -r sed -i "s|$dest$prefix|$prefix|g"
if grep -rlI "$staging" "$dest$prefix" >&2; then
  die "the files above name the staging folder; the prefix would not work once moved"
fi

if grep -l "jobserver unavailable" "$logs"/*.log >&2; then
  say "warning: the logs above ran make without the shared job slots (one job at a time)"
fi

printf '%s\n' "$key" > "$dest$prefix/KEY"
cp -r "$logs" "$dest$prefix/logs"
mv -T "$dest$prefix" "$prefix"
say "built in $((SECONDS - started)) s: $prefix ($(du -sh "$prefix" | cut -f1))"
exit 0
}
