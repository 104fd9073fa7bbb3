#!/usr/bin/env bash
# Installs the Debian packages the browser build needs, and nothing else: emscripten and node to
# compile and run WebAssembly, the tools that unpack and configure Debian's source packages of the
# libraries, and the header-only libraries the game uses (copied into the web prefix, never
# included from /usr/include by the web compiler). The native build needs none of these.
#
# Idempotent: when every package is already installed it does nothing and needs no network;
# `apt-get update` runs only when something is missing.
#
#   scripts/web/setup.sh            what `make web-libs` and `make web` need
#   scripts/web/setup.sh --browser  also headless Chromium, its driver and Selenium (`make web-test`)
#   scripts/web/setup.sh --list     print the packages it would check, one a line, and exit
set -euo pipefail

# The compiler and its runner. --no-install-recommends keeps numpy and d3 out.
toolchain=(emscripten nodejs node-acorn python3)
# Unpacking and building the source packages: dpkg-source applies Debian's patches, tcl makes
# SQLite's amalgamation, m4 and a native gcc serve GMP's configure.
unpacking=(dpkg-dev xz-utils cmake make gcc m4 tcl)
# Header-only libraries, used as Debian ships them; the DejaVu fonts are preloaded into the page.
headers=(nlohmann-json3-dev libcli11-dev libspdlog-dev libfmt-dev libtweeny-dev libglm-dev
  libfast-float-dev fonts-dejavu-core)
# Only for the browser tests.
browser=(chromium chromium-driver python3-selenium)

packages=("${toolchain[@]}" "${unpacking[@]}" "${headers[@]}")
case "${1:-}" in
  "") ;;
  --browser) packages+=("${browser[@]}") ;;
  --list) printf '%s\n' "${packages[@]}"; exit 0 ;;
  *) echo "web setup: unknown option '$1' (expected --browser or --list)" >&2; exit 2 ;;
esac

. "$(dirname "$0")/../install-missing.sh"
install_missing "web setup" "${packages[@]}"
