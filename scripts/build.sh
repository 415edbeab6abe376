#!/usr/bin/env bash
# Configures and builds into build/ at the repository root. Extra arguments go to cmake's configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f build/CMakeCache.txt ]; then
  echo "build: configuring build/"
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
jobs=$(nproc 2>/dev/null || echo 2)
echo "build: compiling with $jobs jobs"
cmake --build build --parallel "$jobs"
