#!/usr/bin/env bash
# Installs the Debian packages Kesta needs, if missing:
#
#     bash scripts/install-deps.sh run    # to build and run the programs
#     bash scripts/install-deps.sh test   # that, and what the test suite needs
#
# One dpkg query asks for every package at once; apt-get runs only when one
# is missing.
set -euo pipefail

# Building the programs, and what they use as they run: the fonts the reports
# and windows are drawn with, the time zones of the invitations, the mail and
# print libraries (loaded when first needed; their -dev packages bring them),
# and the desktop's helpers the set-up wizard refreshes after registering the
# schedule file type.
RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  libcurl4-openssl-dev libcups2-dev
  fonts-liberation2 tzdata
  desktop-file-utils shared-mime-info
)

# The test suite: the test and benchmark libraries, clang for the fuzz
# targets, the format check, a private X server and print server, the mail
# tests' SMTP server and certificate, the PDF and invitation readers, and the
# desktop tools the registration tests open files with.
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format
  xvfb xauth xdotool x11-utils poppler-utils
  python3-aiosmtpd openssl libical-dev
  xdg-utils libfile-mimeinfo-perl
  cups-daemon
  locales
)

case "${1:-test}" in
  run) packages=("${RUN_PACKAGES[@]}") ;;
  test) packages=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Every package dpkg knows as installed; one that is not known at all is
# missing too.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }') || true
missing=()
for p in "${packages[@]}"; do
  grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests read and write the files under a German locale, whose decimal
# point is a comma, as the programs run on a desktop set to German.
if [ "${1:-test}" = test ] && ! locale -a 2>/dev/null | grep -ix 'de_DE\.utf-\?8' >/dev/null; then
  echo "Generating the de_DE.UTF-8 locale"
  $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi
