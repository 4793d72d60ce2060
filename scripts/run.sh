#!/usr/bin/env bash
# Builds an optimised Kesta40 and Kesta40Setup when needed and starts one of
# them (scripts/start.sh): the set-up wizard on a first start, else Kesta40
# with the arguments given here. The programs start in the folder this was
# run from, so a schedule named by a relative path is found.
#
# When the programs were built and no file of the project has changed since,
# they start at once: no package check, no configure step, no build check.
# Otherwise what building and running needs is installed if missing (not the
# test suite's tools: scripts/test.sh installs those), and the programs are
# built.
set -euo pipefail
root=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
build="$root/build/release"
built="$build/.kesta-built"

# Whether a file of the project (the build folders and git's own left aside)
# is newer than the last build that ended well.
changed_since_build() {
  [ -f "$built" ] && [ -x "$build/app/Kesta40" ] && [ -x "$build/app/Kesta40Setup" ] || return 0
  [ -n "$(find "$root" \( -path "$root/build" -o -path "$root/build-*" -o -path "$root/.git" \) -prune \
    -o -newer "$built" -print -quit)" ]
}

if changed_since_build; then
  bash "$root/scripts/install-deps.sh" run
  # Stamped with the time the build began, so that a file changed while it
  # ran is built next time.
  mkdir -p "$build"
  : >"$built.new"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTA_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" --target Kesta40 Kesta40Setup
  mv -f "$built.new" "$built"
fi
exec bash "$root/scripts/start.sh" "$build/app" "$@"
