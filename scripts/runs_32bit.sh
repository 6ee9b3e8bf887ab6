#!/usr/bin/env bash
# Exits 0 when this machine can execute 32-bit x86 programs, 1 when it cannot. It tries one (see
# i386_probe.sh). Some kernels run without 32-bit support, and the architecture's name does not
# tell. SKALNIX_NO_32BIT=1 makes the answer "cannot" on purpose, to run the other path on a
# machine that can.
set -u
[ "${SKALNIX_NO_32BIT:-0}" = 1 ] && exit 1
probe=$(mktemp) || exit 1
trap 'rm -f "$probe"' EXIT
bash "$(dirname "$0")/i386_probe.sh" "$probe" || exit 1
"$probe" 2>/dev/null || exit 1
