#!/usr/bin/env bash
# Installs what is missing, builds an optimised Kesta40 and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTA_TESTS=OFF >/dev/null
cmake --build build/release --target Kesta40 Kesta40Setup
exec build/release/app/Kesta40 "$@"
