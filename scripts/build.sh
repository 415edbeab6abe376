#!/usr/bin/env bash
# Configures and builds into build/ at the repository root. Extra arguments go to cmake's
# configure step (given again on a configured build/, they change its settings).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
# A compiler cache, where the machine has one, makes rebuilds and other checkouts cheap.
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
if [ ! -f build/CMakeCache.txt ]; then
  echo "build: configuring build/"
  cmake -S . -B build "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
elif [ $# -gt 0 ]; then
  echo "build: configuring build/ with $*"
  cmake -S . -B build "$@"
fi
jobs=$(nproc 2>/dev/null || echo 2)
echo "build: compiling with $jobs jobs"
cmake --build build --parallel "$jobs"
