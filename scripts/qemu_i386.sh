#!/usr/bin/env bash
# 32-bit x86 Linux programs (32-bit Wine and the Windows programs it runs) on a machine whose
# kernel cannot execute them, through qemu-user. Since Linux 6.7 a user namespace may mount its
# own binfmt_misc, so the namespace hands every i386 ELF program to qemu-i386-static without
# touching the machine's own registrations. A preloaded library gives mmap's
# MAP_FIXED_NOREPLACE its kernel meaning back inside the emulated programs (see
# qemu/mmap_noreplace.c); without it Wine starts slowly and often not at all.
#
#   qemu_i386.sh probe     exits 0 when the route works here; else 1, the reason on stderr
#   qemu_i386.sh run CMD   runs CMD (and all it starts) in such a namespace
#
# SKALNIX_NO_QEMU=1 makes the probe fail on purpose, to take the fallback on a machine where the
# route works; SKALNIX_QEMU_I386 names another qemu-i386-static. The preloaded library is built
# into build/qemu-i386.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
qemu=${SKALNIX_QEMU_I386:-/usr/bin/qemu-i386-static}
lib=$root/build/qemu-i386
source_file=$root/scripts/qemu/mmap_noreplace.c
# binfmt_misc rule: 32-bit little-endian ELF executables and shared objects for i386. O: qemu
# gets the program opened (it may be unreadable), P: argv[0] stays as the caller gave it,
# F: qemu is opened now, so it need not be reachable from the programs' mount namespace.
rule=":skalnix-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00"
rule+=":\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff"
rule+=":$qemu:OPF"

fail() { echo "qemu route unavailable: $*" >&2; exit 1; }

# The library for both word sizes under ld.so's $LIB names: 32-bit programs load the real one,
# 64-bit programs started from them (Wine's server) an empty one instead of a warning.
build_preload() {
  local out32=$lib/lib/i386-linux-gnu/mmap_noreplace.so
  local out64=$lib/lib/x86_64-linux-gnu/mmap_noreplace.so
  [ "$out32" -nt "$source_file" ] && [ "$out64" -nt "$source_file" ] && return 0
  mkdir -p "${out32%/*}" "${out64%/*}"
  gcc -m32 -O2 -Wall -Wextra -shared -fPIC -o "$out32.tmp" "$source_file" &&
    gcc -O2 -Wall -Wextra -shared -fPIC -o "$out64.tmp" "$source_file" &&
    mv "$out32.tmp" "$out32" && mv "$out64.tmp" "$out64"
}

# in_namespace CMD...: CMD in a new user and mount namespace with the i386 rule registered.
in_namespace() {
  unshare --user --map-root-user --mount bash -c '
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc &&
      printf "%s" "$1" >/proc/sys/fs/binfmt_misc/register || exit 125
    shift
    exec "$@"' skalnix-qemu "$rule" "$@"
}

case "${1:-}" in
  probe)
    [ "${SKALNIX_NO_QEMU:-0}" = 1 ] && fail "turned off (SKALNIX_NO_QEMU=1)"
    [ -x "$qemu" ] || fail "no $qemu (Debian package qemu-user-static)"
    [ -x /usr/lib/wine/wine ] || fail "no 32-bit Wine (/usr/lib/wine/wine, package wine32:i386)"
    build_preload 2>/dev/null ||
      fail "cannot build the 32-bit preload library (gcc -m32: gcc-multilib)"
    probe=$(mktemp) && trap 'rm -f "$probe"' EXIT
    bash "$root/scripts/i386_probe.sh" "$probe"
    in_namespace true 2>/dev/null ||
      fail "cannot mount a binfmt_misc of its own in a user namespace (needs Linux 6.7 or later, run outside a chroot, with unprivileged user namespaces allowed)"
    in_namespace "$probe" 2>/dev/null || fail "qemu did not run a 32-bit program"
    ;;
  run)
    shift
    build_preload
    export LD_PRELOAD="$lib/\$LIB/mmap_noreplace.so${LD_PRELOAD:+:$LD_PRELOAD}"
    in_namespace "$@"
    ;;
  *)
    echo "usage: $0 probe | run COMMAND [ARGS...]" >&2
    exit 2
    ;;
esac
