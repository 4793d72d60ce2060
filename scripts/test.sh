#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors under
# AddressSanitizer and UndefinedBehaviorSanitizer, builds the optimised
# programs with warnings as errors too, and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTA_WERROR=ON -DKESTA_SANITIZE=ON -DKESTA_TESTS=ON -DKESTA_FUZZ=ON >/dev/null
cmake --build build/test
# The optimised programs, as scripts/run.sh builds them, are as free of
# warnings as the test build. A folder of their own, so that run.sh's build
# does not take warnings as errors from here.
cmake -S . -B build/release-werror -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTA_TESTS=OFF -DKESTA_WERROR=ON >/dev/null
cmake --build build/release-werror --target Kesta40 Kesta40Setup
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build/test
ctest --output-on-failure -j "$(nproc)" --timeout 600
