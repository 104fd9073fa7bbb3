#!/usr/bin/env bash
# Installs the Debian packages Beamfall builds and runs with, and nothing else.
# Idempotent: when every package is already installed it does nothing (and needs no network).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  fonts-dejavu-core libfontconfig-dev
  tzdata
  libbox2d-dev
  libglm-dev
  libgmp-dev
  libsqlite3-dev
  libtweeny-dev
  nlohmann-json3-dev
  libcli11-dev
  libspdlog-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libplplot-dev
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "setup: these packages are missing and I am not root: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
