#!/usr/bin/env bash
# consume.sh TREE VERSION
# Builds consumer.c against an installed tree twice, through find_package(Skalnix) and through
# pkg-config, runs both and checks that each loaded the tree's own driver, got library type 2
# and saw the release version. Then the tree's host exports the sample goods, its demo command
# exports in a scratch directory, and the example host in C, built from the tree's copy against
# the tree, exports end to end.
set -euo pipefail
tree=$(realpath "$1") version=$2
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect_driver() {  # expect_driver LABEL PROGRAM
  local out driver
  out=$("$2") || { echo "$1: consumer failed:"; echo "$out"; exit 1; }
  sed "s/^/$1: /" <<<"$out"
  grep -qx 'library type 2' <<<"$out" || { echo "$1: wrong library type"; exit 1; }
  driver=$(sed -n 's/^driver //p' <<<"$out")
  [[ -n $driver && $(realpath "$driver") == "$tree"/* ]] ||
    { echo "$1: driver '$driver' is not the one in $tree"; exit 1; }
}

cmake -S "$here/consumer" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$tree" >"$work/log" 2>&1 &&
  cmake --build "$work/cmake" >>"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
expect_driver find_package "$work/cmake/consumer"
[ "$("$work/cmake/consumer" | sed -n 's/^package //p')" = "$version" ] ||
  { echo "find_package: version is not $version"; exit 1; }

pc=$(find "$tree" -name skalnix.pc)
[ -n "$pc" ] || { echo "no skalnix.pc in $tree"; exit 1; }
export PKG_CONFIG_PATH=$(dirname "$pc")
[ "$(pkg-config --modversion skalnix)" = "$version" ] ||
  { echo "pkg-config: version is not $version"; exit 1; }
# shellcheck disable=SC2046
cc -Wall -Wextra -Werror "$here/consumer/consumer.c" $(pkg-config --cflags --libs skalnix) \
  -o "$work/pc-consumer"
LD_LIBRARY_PATH=$(pkg-config --variable=libdir skalnix) expect_driver pkg-config "$work/pc-consumer"

bash "$here/export_sample.sh" "$tree"

# A short language name finds the installed translation.
lang=$(LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 "$tree/bin/skalnix-host" info 2>&1) ||
  { echo "skalnix-host info failed:"; echo "$lang"; exit 1; }
grep -q "^Language: en, from $tree/bin/.*share/skalnix/lang/en.ini (chosen by LANG=en_US.UTF-8)$" \
  <<<"$lang" || { echo "the installed host does not take the installed English:"; echo "$lang" | tail -3; exit 1; }

# The demo leaves its scratch directory under TMPDIR with the result in it.
demo=$(TMPDIR=$work timeout 120 "$tree/bin/skalnix-host" demo 2>&1) ||
  { echo "skalnix-host demo failed:"; echo "$demo"; exit 1; }
result=$(find "$work" -path '*skalnix-demo-*/exchange/wynik.exp' -size +0)
[ -n "$result" ] || { echo "skalnix-host demo wrote no wynik.exp:"; echo "$demo"; exit 1; }
echo "skalnix-host demo: $(grep -c . "$result") goods reported in $(dirname "$(dirname "$result")")"

example=$tree/share/skalnix/examples/minimal_host.c
[ -f "$example" ] || { echo "no $example"; exit 1; }
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Werror "$example" $(pkg-config --cflags skalnix) -ldl \
  -o "$work/minimal_host"
bash "$here/minimal_host.sh" "$tree" "$work/minimal_host"
