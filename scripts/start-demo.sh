#!/usr/bin/env bash
# Prepares the run folder from data/ and starts kelm-sim (when built) and the client in it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
run="$root/run"
mkdir -p "$run"
"$root/scripts/prepare-run-folder.sh" "$run"

sim_pid=""
cleanup() { if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT

if [ -x "$root/build/sim/kelm-sim" ]; then
  sim_args=(--listen 127.0.0.1 --port 6809 --members "$root/data/demo-members.txt")
  [ -f "$root/data/demo-scenario.txt" ] && sim_args+=(--scenario "$root/data/demo-scenario.txt")
  [ -d "$run/web" ] && sim_args+=(--web "$run/web")
  [ -f "$root/data/demo-weather.txt" ] && sim_args+=(--weather "$root/data/demo-weather.txt")
  echo "run: starting kelm-sim ${sim_args[*]}"
  "$root/build/sim/kelm-sim" "${sim_args[@]}" >"$run/kelm-sim.log" 2>&1 &
  sim_pid=$!
fi

# The demo signs on by itself as member 100001 (password "demo", see README) once the sector is up.
client_args=(--connect "$@")
export KELM_PASSWORD="${KELM_PASSWORD:-demo}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run: no display found; starting the client under xvfb-run (set DISPLAY to see it)"
  cd "$run" && xvfb-run -a -s "-screen 0 1920x1080x24" "$root/build/src/kelm-atc" "${client_args[@]}"
else
  echo "run: starting kelm-atc in $run"
  cd "$run" && "$root/build/src/kelm-atc" "${client_args[@]}"
fi
