#!/usr/bin/env bash
# The deep checks, run by .ci/run after ./test.sh has passed:
#   1. one clang build with AddressSanitizer and UndefinedBehaviorSanitizer (every finding fatal)
#      and libFuzzer coverage, warnings as errors, in build-clang/: the whole test suite again;
#   2. every fuzz target of that build from its seeds in fuzz/corpus/<name>/, as many at a time
#      as the machine has cores: the two deep, slow ones (a whole sector with its include files;
#      a profile applied to a sector) 75 s each, the others 18 s: for ten targets, 294 target
#      seconds (147 s on two cores);
#   3. one clang build with ThreadSanitizer in build-tsan/, of the traffic tests only (the refresh
#      pass hands work to helper threads): every finding fatal, suppressions in scripts/tsan.supp.
# Each stage prints its wall time.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=$(nproc 2>/dev/null || echo 2)
start=$SECONDS
stage_start=$SECONDS
stage() {
  echo "ci-deep: $1 ($((SECONDS - stage_start)) s)"
  stage_start=$SECONDS
}

./scripts/setup.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# -O1 and line tables only: the sanitizers' reports keep file and line, the build stays short.
cmake -S . -B build-clang -G Ninja "${launcher[@]}" \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  -DKELM_SANITIZE=ON -DKELM_FUZZ=ON -DKELM_TESTS=ON -DKELM_BENCH=OFF -DKELM_WERROR=ON
cmake --build build-clang --parallel "$jobs"
stage "built: build-clang"
(cd build-clang && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")
stage "done: the suite under the sanitizers"

./scripts/fuzz.sh -b build-clang -t 18 -T sector_file=75 -T profile_reader=75 -j "$jobs"
stage "done: fuzzing"

cmake -S . -B build-tsan -G Ninja "${launcher[@]}" \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" \
  -DKELM_TSAN=ON -DKELM_TESTS=ON -DKELM_BENCH=OFF -DKELM_WERROR=ON
cmake --build build-tsan --target test_traffic --parallel "$jobs"
stage "built: build-tsan (the traffic tests)"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp" \
  QT_QPA_PLATFORM=offscreen build-tsan/tests/test_traffic
stage "done: the traffic tests under ThreadSanitizer"
echo "ci-deep: all stages passed in $((SECONDS - start)) s"
