#!/usr/bin/env bash
# Fills a run folder with the demo data on first start; never overwrites what the user changed there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
run="${1:?usage: prepare-run-folder.sh RUNDIR}"
mkdir -p "$run"
if [ -d "$root/data/demo" ]; then
  # cp -n: the controller's own changes in run/ survive a rebuild
  cp -rn "$root/data/demo/." "$run/"
fi
# kelm-sim's web folder: voice servers, airlines, supervisor texts, examiners and one sector
# package, the demo sector packed as the chooser's SERVER list offers it.
if [ -d "$root/data/web" ]; then
  mkdir -p "$run/web"
  cp -rn "$root/data/web/." "$run/web/"
  package="$run/web/KeLc3/amsterdam.zip"
  if [ ! -f "$package" ] && [ -d "$root/data/demo/SectorFiles" ]; then
    if command -v zip >/dev/null 2>&1; then
      (cd "$root/data/demo/SectorFiles" && zip -qr "$(cd "$run/web/KeLc3" && pwd)/amsterdam.zip" .)
    else
      echo "run: zip is not installed; the demo sector package is left out"
    fi
  fi
fi
# The first start opens the demo profile (and through it the demo sector and colours). "last.ini"
# holds the full path of the last profile; once the controller saves or opens another, it is theirs.
run_abs="$(cd "$run" && pwd)"
if [ ! -f "$run_abs/last.ini" ] && [ -f "$run_abs/Profiles/EHAA_CTR.cpr" ]; then
  echo "run: first start, opening the demo profile EHAA_CTR"
  printf '%s\r\n' "$run_abs/Profiles/EHAA_CTR.cpr" > "$run_abs/last.ini"
fi
