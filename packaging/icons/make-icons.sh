#!/usr/bin/env bash
# Draws the PNG icons from kelm-atc.svg at the sizes desktop menus ask for. The PNGs are kept in
# the repository, so building never needs this; run it after changing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command -v rsvg-convert >/dev/null || { echo "make-icons: rsvg-convert missing (apt-get install librsvg2-bin)" >&2; exit 1; }
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$here/kelm-atc.svg" -o "$here/kelm-atc-$size.png"
done
echo "make-icons: wrote $(ls "$here"/kelm-atc-*.png | wc -l) PNGs"
