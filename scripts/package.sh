#!/usr/bin/env bash
# Builds the Debian package kelm-atc_<version>_<arch>.deb into build-deb/ and checks it with lintian.
# Install it with:  sudo apt-get install ./build-deb/kelm-atc_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
./scripts/setup.sh --packaging
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
echo "package: configuring build-deb/ (installed to /usr, marked as owned by the package manager)"
cmake -S . -B build-deb "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_INSTALL_PREFIX=/usr -DKELM_PACKAGED=ON -DKELM_TESTS=OFF -DKELM_BENCH=OFF
echo "package: compiling with $(nproc 2>/dev/null || echo 2) jobs"
cmake --build build-deb --parallel "$(nproc 2>/dev/null || echo 2)"
echo "package: making the .deb"
(cd build-deb && cpack -G DEB)
deb=$(ls -t build-deb/kelm-atc_*.deb | head -n 1)
echo "package: checking $deb with lintian"
# Errors fail the script; warnings are printed for the record.
lintian --tag-display-limit 0 "$deb" || { echo "package: lintian reports errors" >&2; exit 1; }
echo "package: $deb"
