#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build, each from its seeds in fuzz/corpus/<name>/.
#   scripts/fuzz.sh [-b BUILD_DIR] [-t SECONDS] [-j JOBS] [NAME...]
#   (default: build-fuzz, 60 s, one target at a time, every target)
# New inputs the fuzzer finds go to BUILD_DIR/fuzz-corpus/<name>/ (the seeds stay as they are);
# a crashing input is saved as BUILD_DIR/fuzz-artifacts/<name>-crash-... and the script fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build=build-fuzz
seconds=60
jobs=1
while getopts "b:t:j:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) echo "usage: $0 [-b BUILD_DIR] [-t SECONDS] [-j JOBS] [NAME...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
mkdir -p "$build/fuzz-artifacts"
# One target: its log and its outcome ("ok" or "failed") go to BUILD_DIR/fuzz-artifacts/.
run_one() {
  local name=$1 exe="$build/fuzz/fuzz_$1"
  local seeds=()
  mkdir -p "$build/fuzz-corpus/$name"
  if [ -d "fuzz/corpus/$name" ]; then seeds=("fuzz/corpus/$name"); fi
  if "$exe" -max_total_time="$seconds" -print_final_stats=1 \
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
  echo "fuzz: $name for $seconds s"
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
    grep -E "^(stat::number_of_executed_units|stat::new_units_added)" "$build/fuzz-artifacts/$name.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed: ${failed[*]} (logs and inputs in $build/fuzz-artifacts/)" >&2
  exit 1
fi
echo "fuzz: ${#names[@]} targets ran clean"
