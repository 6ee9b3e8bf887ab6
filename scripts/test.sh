#!/usr/bin/env bash
# Every test: installs what it needs, builds, runs all tests, then the unit tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets for a bounded time, then
# the Windows builds. Each stage's time is printed when it ends.
#
# Windows, the first path that works here:
# - this machine runs 32-bit programs: the 32-bit build and all its tests under 32-bit Wine;
# - it cannot, but qemu-user can run them in a namespace of its own (scripts/qemu_i386.sh): the
#   same 32-bit build and tests under 32-bit Wine through qemu;
# - else the 32-bit DLL is built and checked without running it, and the same sources are built
#   for 64-bit Windows, whose tests run under 64-bit Wine.
# SKALNIX_NO_32BIT=1 takes the last path on purpose, SKALNIX_NO_QEMU=1 skips the qemu one.
#
# Arguments name the stages to run (linux, linux-asan, fuzz, windows); none runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."

wanted=("$@")
want() { ((${#wanted[@]} == 0)) || [[ " ${wanted[*]} " == *" $1 "* ]]; }

jobs=$(nproc)

# stage NAME: ends the running stage, printing how long it took, and starts NAME ("" ends all).
stage_name="" stage_start=$SECONDS
stage() {
  [ -n "$stage_name" ] && echo "== stage $stage_name: $((SECONDS - stage_start)) s"
  stage_name=$1 stage_start=$SECONDS
  [ -n "$stage_name" ] && echo "== stage $stage_name"
  return 0
}
trap 'stage ""; echo "== all stages: $SECONDS s"' EXIT

stage setup
bash scripts/setup.sh --windows --fuzz

# The Windows tests compare with the Linux build's files, so that build is made for them too.
if want linux || want windows; then
  stage linux
  cmake --preset linux
  cmake --build --preset linux -j "$jobs"
  if want linux; then ctest --preset linux -j "$jobs"; fi
fi

if want linux-asan; then
  stage linux-asan
  cmake --preset linux-asan
  cmake --build --preset linux-asan -j "$jobs"
  ctest --preset linux-asan -j "$jobs"
fi

# The fuzz targets (clang and libFuzzer), each for a bounded time.
if want fuzz; then
  stage fuzz
  bash scripts/fuzz.sh
fi
want windows || exit 0

# Wine gets a throw-away prefix inside each build tree; its tests compare the files the
# Windows build writes with the Linux build's. Each test program runs in one Wine process.
wine_tests() {  # wine_tests STAGE PRESET LOADER [RUNNER...] [-- CMAKE_OPTIONS...]
  local name=$1 preset=$2 loader=$3 runner=() options=() status=0
  shift 3
  while (($#)) && [ "$1" != -- ]; do runner+=("$1"); shift; done
  (($#)) && shift && options=("$@")
  export WINEPREFIX=$PWD/build/$preset/wineprefix WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # the 64-bit loader must be named for the programs Wine starts (the driver starts DibalCom)
  case "$loader" in */wine64) export WINELOADER=$loader ;; esac
  stage "$name build"
  cmake --preset "$preset" -DSKALNIX_LINUX_BIN="$PWD/build/linux/bin" \
        -DSKALNIX_WINEPREFIX="$WINEPREFIX" "${options[@]}"
  cmake --build --preset "$preset" -j "$jobs"
  stage "$name tests"
  [ -f "$WINEPREFIX/system.reg" ] || "${runner[@]}" "$loader" wineboot -i >/dev/null 2>&1 || true
  # Now and then Wine fails to start a process (no output, 0.02 s); such a test is run again.
  # A fault of the code fails every run and still fails the suite.
  "${runner[@]}" ctest --preset "$preset" -j "$jobs" --repeat until-pass:3 || status=$?
  # gtest's own tally of each Windows test program (ctest shows its output only on failure)
  awk '/^[0-9]+\/[0-9]+ Testing: /{name=$3} /^\[  (PASSED|FAILED|SKIPPED) +\]/{print name ": " $0}' \
      "build/$preset/Testing/Temporary/LastTest.log" 2>/dev/null || true
  return "$status"
}

# Checks of the 32-bit DLL that read it without running it, then the 64-bit test build.
static_and_win64() {
  stage win32-static
  cmake --preset win32-static
  cmake --build --preset win32-static -j "$jobs"
  ctest --preset win32-static -j "$jobs"
  wine_tests win64 win64 /usr/lib/wine/wine64
}

if [ "${SKALNIX_NO_32BIT:-0}" != 1 ] && bash scripts/runs_32bit.sh; then
  echo "Windows tests: 32-bit build under 32-bit Wine (this machine runs 32-bit programs)"
  wine_tests win32 win32 wine -- -DSKALNIX_WINE_UNDER_QEMU=OFF
elif [ "${SKALNIX_NO_32BIT:-0}" = 1 ]; then
  echo "Windows tests: SKALNIX_NO_32BIT=1; 32-bit DLL checked without running it, 64-bit test" \
       "build under 64-bit Wine"
  static_and_win64
elif why=$(bash scripts/qemu_i386.sh probe 2>&1); then
  echo "Windows tests: this machine cannot run 32-bit programs; 32-bit build under 32-bit Wine" \
       "through qemu-user"
  wine_tests win32-qemu win32 wine bash scripts/qemu_i386.sh run -- -DSKALNIX_WINE_UNDER_QEMU=ON
else
  echo "Windows tests: this machine cannot run 32-bit programs ($why);" \
       "32-bit DLL checked without running it, 64-bit test build under 64-bit Wine"
  static_and_win64
fi
