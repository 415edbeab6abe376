#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build, each from its seeds in fuzz/corpus/<name>/.
#   scripts/fuzz.sh [-b BUILD_DIR] [-t SECONDS] [NAME...]   (default: build-fuzz, 60 s, every target)
# New inputs the fuzzer finds go to BUILD_DIR/fuzz-corpus/<name>/ (the seeds stay as they are);
# a crashing input is saved as BUILD_DIR/fuzz-artifacts/<name>-crash-... and the script fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build=build-fuzz
seconds=60
while getopts "b:t:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    t) seconds=$OPTARG ;;
    *) echo "usage: $0 [-b BUILD_DIR] [-t SECONDS] [NAME...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
mkdir -p "$build/fuzz-artifacts"
failed=()
for name in "${names[@]}"; do
  exe="$build/fuzz/fuzz_$name"
  if [ ! -x "$exe" ]; then
    echo "fuzz: $exe is missing (configure with -DKELM_FUZZ=ON and build)" >&2
    exit 1
  fi
  mkdir -p "$build/fuzz-corpus/$name"
  seeds=()
  if [ -d "fuzz/corpus/$name" ]; then seeds=("fuzz/corpus/$name"); fi
  echo "fuzz: $name for $seconds s"
  if ! "$exe" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$build/fuzz-artifacts/$name-" \
       "$build/fuzz-corpus/$name" "${seeds[@]}" > "$build/fuzz-artifacts/$name.log" 2>&1; then
    tail -n 60 "$build/fuzz-artifacts/$name.log"
    failed+=("$name")
  else
    grep -E "^(stat::number_of_executed_units|stat::new_units_added)" "$build/fuzz-artifacts/$name.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed: ${failed[*]} (logs and inputs in $build/fuzz-artifacts/)" >&2
  exit 1
fi
echo "fuzz: ${#names[@]} targets ran clean"
