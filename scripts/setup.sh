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

. "$(dirname "$0")/install-missing.sh"
install_missing "setup" "${packages[@]}"
