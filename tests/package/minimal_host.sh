#!/usr/bin/env bash
# minimal_host.sh TREE PROGRAM [EMULATOR...]
# Runs the example host PROGRAM (examples/minimal_host.c, built against the installed TREE) end
# to end: it loads the tree's driver, lists the parameters, exports the sample goods through the
# tree's DibalCom stand-in on COM1, and must print the window lines of a successful export.
# Windows programs run through EMULATOR.
set -euo pipefail
tree=$(realpath "$1") program=$(realpath "$2"); shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "minimal host: $*"; cat "$work/out.txt" 2>/dev/null; exit 1; }

mkdir -p "$work/exchange" "$work/dibalcom"
cp "$tree/share/skalnix/examples/kasa.exp" "$work/exchange/"
if [ -f "$tree/bin/skalnix.dll" ]; then
  cp "$tree/bin/dibalcom.exe" "$work/dibalcom/"
  driver=$tree/bin/skalnix.dll sep='\'
  cp "$driver" "$work/"
  driver=skalnix.dll
else
  cp "$tree/libexec/skalnix/dibalcom.exe" "$work/dibalcom/"
  driver=$(find "$tree" -name 'libskalnix.so.[0-9]' | head -n 1) sep=/
fi
# Choices are list positions: COM1, 9600 baud, series L, closing DibalCom afterwards.
cat >"$work/values.ini" <<VALUES
; values of the parameters the export needs besides their defaults
DibalPort=1
DibalBaudRate=5
DibalSeria=3
DibalExitApp=1
DibalKatalogDrv=dibalcom$sep
template=21GGSSSSWWWWC
template=22SSSSSWWWWWC
VALUES

(cd "$work" && timeout 120 "$@" "$program" "$driver" "exchange$sep" values.ini \
   >out.txt 2>&1) || fail "exited with $?"
tr -d '\r' <"$work/out.txt" >"$work/lines.txt" && mv "$work/lines.txt" "$work/out.txt"
grep -q '^parameter DibalPort (type 7) = "0"' "$work/out.txt" || fail "did not list DibalPort"
grep -q '^parameter DibalKatalogDrv (type 6)' "$work/out.txt" || fail "did not list group 102"
grep -q '^window info: ' "$work/out.txt" || fail "printed no window line"
grep -q '^window error: ' "$work/out.txt" && fail "the export reported an error"
tail -n 1 "$work/out.txt" | grep -qx 'export done' || fail "did not end with 'export done'"
for f in dibalcom/dibal.exp dibalcom/dibctrl.txt exchange/wynik.exp; do
  [ -s "$work/$f" ] || fail "wrote no $f"
done
echo "minimal host: $(grep -c '^parameter ' "$work/out.txt") parameters listed," \
     "$(grep -c '^window\|^replace' "$work/out.txt") window lines," \
     "$(grep -c . "$work/exchange/wynik.exp") goods in wynik.exp"
