#!/usr/bin/env bash
# A program start that fails (PlatformFailures in the platform tests) shows no box of the
# shell's own, which would hold the caller until someone clicks it. Wine without a display
# cannot make a window and goes on regardless, so the test runs in a copy of the prefix set to
# Wine's null window driver, where a box is made and waits: the run then never ends.
# $1: platform_tests.exe
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"
copy=$(mktemp -d)
trap 'WINEPREFIX=$copy wineserver -k 2>/dev/null || true; rm -rf "$copy"' EXIT
# A new prefix's wineserver writes user.reg only when it next saves the registry (on its
# periodic save or when it ends), which may come after this test starts.
for _ in $(seq 180); do [ -f "$WINEPREFIX/user.reg" ] && break; sleep 0.5; done
[ -f "$WINEPREFIX/user.reg" ] || { echo "no user.reg in $WINEPREFIX after 90 s" >&2; exit 1; }
# Hard links are enough: Wine replaces the registry files it saves, and the copy's own
# user.reg gets the driver setting.
cp -al "$WINEPREFIX/." "$copy/"
rm "$copy/user.reg"
cp "$WINEPREFIX/user.reg" "$copy/user.reg"
printf '\n[Software\\\\Wine\\\\Drivers] 1700000000\n"Graphics"="null"\n' >>"$copy/user.reg"
if ! WINEPREFIX=$copy timeout 240 "$WINE" "$1" --gtest_color=no --gtest_filter='PlatformFailures.*'
then
  echo "the failed start did not come back (a box waiting for a click?) or failed" >&2
  exit 1
fi
