#!/usr/bin/env bash
# Starts Kesta from the folder of the built programs, given first:
#
#     bash scripts/start.sh build/release/app [schedule]
#
# On a first start, while the data folder holds no working file, that is the
# set-up wizard (Kesta40Setup), which builds one and at its end offers to
# start Kesta40; otherwise Kesta40, with the other arguments. A schedule
# named on the command line is Kesta40's to open, so with arguments it is
# always Kesta40.
set -euo pipefail
programs=$1
shift

# The data folder as the programs find it: $KESTA40_HOME, else
# ${XDG_DATA_HOME:-~/.local/share}/kesta40, an XDG_DATA_HOME that is not an
# absolute path counting as unset.
data_folder() {
    if [ -n "${KESTA40_HOME:-}" ]; then
        printf '%s\n' "$KESTA40_HOME"
        return
    fi
    local base=${XDG_DATA_HOME:-}
    if [[ $base != /* ]]; then
        local home=${HOME:-}
        [ -n "$home" ] || home=$(getent passwd "$(id -u)" | cut -d: -f6) || true
        base=${home:-/tmp}/.local/share
    fi
    printf '%s\n' "$base/kesta40"
}

if [ $# -eq 0 ] && [ ! -f "$(data_folder)/Kesta40.ini" ]; then
    exec "$programs/Kesta40Setup"
fi
exec "$programs/Kesta40" "$@"
