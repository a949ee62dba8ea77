#!/bin/bash
# Installs missing Debian packages (as root) and configures and builds in build/.
# Sourced by ./run and ./test. BUILD_DIR and TW_SANITIZE may be set by the caller; CI=true adds -Werror.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

mapfile -t wanted < <(grep -v '^\s*#' "$ROOT/scripts/debian-packages.txt" | sed '/^\s*$/d')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installiere fehlende Pakete: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=600 update -q
    apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Es fehlen Pakete. Bitte als root ausführen:"
    echo "  apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
fi

# TW_PACKAGES_ONLY=1 scripts/setup.sh: the packages alone, for checks that run before a build.
[[ "${TW_PACKAGES_ONLY:-0}" == 1 ]] && exit 0

cmake_args=(-S "$ROOT" -B "$BUILD_DIR" -G Ninja)
[[ "${TW_SANITIZE:-0}" == 1 ]] && cmake_args+=(-DTW_SANITIZE=ON)
# Warnings fail the build in CI; a developer's build only shows them. Not under the sanitizers:
# GCC's flow warnings change with their instrumentation and would fail on code that is fine.
if [[ "${CI:-}" == true && "${TW_SANITIZE:-0}" != 1 ]]; then
  cmake_args+=(-DTW_WERROR=ON)
else
  cmake_args+=(-DTW_WERROR=OFF)
fi
cmake "${cmake_args[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
