#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build, each from its seeds in fuzz/corpus/<name>/.
#   scripts/fuzz.sh [-b BUILD_DIR] [-t SECONDS] [-T NAME=SECONDS]... [-j JOBS] [NAME...]
#   (default: build-fuzz, 60 s, one target at a time, every target)
# -T gives one target a time of its own (a deep, slow target more than the shallow ones).
# New inputs the fuzzer finds go to BUILD_DIR/fuzz-corpus/<name>/ (the seeds stay as they are);
# a crashing input is saved as BUILD_DIR/fuzz-artifacts/<name>-crash-... and the script fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build=build-fuzz
seconds=60
jobs=1
declare -A own_seconds=()
usage() { echo "usage: $0 [-b BUILD_DIR] [-t SECONDS] [-T NAME=SECONDS]... [-j JOBS] [NAME...]" >&2; exit 2; }
while getopts "b:t:T:j:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    t) seconds=$OPTARG ;;
    T) [[ $OPTARG =~ ^([A-Za-z0-9_]+)=([0-9]+)$ ]] || usage
       own_seconds[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]} ;;
    j) jobs=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
for name in "${!own_seconds[@]}"; do
  if [ ! -f "fuzz/$name.cpp" ]; then echo "fuzz: -T $name: there is no fuzz/$name.cpp" >&2; exit 2; fi
done
seconds_of() { echo "${own_seconds[$1]:-$seconds}"; }
# Longest first (stable), so that the long runs overlap instead of ending the stage alone.
mapfile -t names < <(for i in "${!names[@]}"; do
  printf '%010d %04d %s\n' "$((1000000000 - $(seconds_of "${names[$i]}")))" "$i" "${names[$i]}"
done | sort | cut -d' ' -f3)
mkdir -p "$build/fuzz-artifacts"
# One target: its log and its outcome ("ok" or "failed") go to BUILD_DIR/fuzz-artifacts/.
run_one() {
  local name=$1 exe="$build/fuzz/fuzz_$1"
  local seeds=()
  mkdir -p "$build/fuzz-corpus/$name"
  if [ -d "fuzz/corpus/$name" ]; then seeds=("fuzz/corpus/$name"); fi
  if "$exe" -max_total_time="$(seconds_of "$name")" -print_final_stats=1 \
       -artifact_prefix="$build/fuzz-artifacts/$name-" \
       "$build/fuzz-corpus/$name" "${seeds[@]}" > "$build/fuzz-artifacts/$name.log" 2>&1; then
    echo ok > "$build/fuzz-artifacts/$name.status"
  else
    echo failed > "$build/fuzz-artifacts/$name.status"
  fi
}
for name in "${names[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$name" ]; then
    echo "fuzz: $build/fuzz/fuzz_$name is missing (configure with -DKELM_FUZZ=ON and build)" >&2
    exit 1
  fi
  rm -f "$build/fuzz-artifacts/$name.status"
done
running=0
for name in "${names[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "fuzz: $name for $(seconds_of "$name") s"
  run_one "$name" &
  running=$((running + 1))
done
wait
failed=()
for name in "${names[@]}"; do
  if [ "$(cat "$build/fuzz-artifacts/$name.status" 2>/dev/null)" != ok ]; then
    tail -n 60 "$build/fuzz-artifacts/$name.log"
    failed+=("$name")
  else
    printf '%s: ' "$name"
    grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added)" "$build/fuzz-artifacts/$name.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed: ${failed[*]} (logs and inputs in $build/fuzz-artifacts/)" >&2
  exit 1
fi
echo "fuzz: ${#names[@]} targets ran clean"
