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
