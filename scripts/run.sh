#!/usr/bin/env bash
# Installs what is missing, builds an optimised Kesta40 and Kesta40Setup and
# starts one of them (scripts/start.sh): the set-up wizard on a first start,
# else Kesta40 with the arguments given here. The programs start in the folder
# this was run from, so a schedule named by a relative path is found.
set -euo pipefail
root=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTA_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target Kesta40 Kesta40Setup
exec bash "$root/scripts/start.sh" "$root/build/release/app" "$@"
