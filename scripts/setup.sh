#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Safe to run again and again; uses sudo when not root.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # Qt 6 (Core, Gui, Widgets, Network, Concurrent, Multimedia, Test, HttpServer)
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-httpserver-dev
  qt6-websockets-dev libgl-dev libxkbcommon-dev
  # archives, secrets, geodesy where the fast iteration does not converge
  libzip-dev qtkeychain-qt6-dev libgeographiclib-dev zip
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  # the include-layering check; the install check validates the menu entry and the metainfo
  python3 desktop-file-utils appstream
  # headless windows for tests and screenshots
  xvfb xauth x11-apps imagemagick fonts-dejavu-core
)

# scripts/package.sh also checks the Debian package it makes.
if [ "${1:-}" = "--packaging" ]; then
  PACKAGES+=(lintian dpkg-dev file)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
