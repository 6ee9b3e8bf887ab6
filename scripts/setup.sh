#!/usr/bin/env bash
# Installs what building, testing and packaging need on a fresh Debian machine (run as root or
# with sudo). `file` is there for CPack's Debian generator, which reads the driver's shared
# library dependencies with it.
# With --windows also the cross compilers and Wine (32- and 64-bit) for the Windows builds and
# their tests, and qemu-user where this machine cannot run 32-bit programs itself. With --fuzz also
# clang and libFuzzer for the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
          python3 util-linux procps binutils pkgconf dpkg-dev file lintian
          bash-completion man-db python3-jsonschema)
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo

windows=""; fuzz=""
for option in "$@"; do
  case "$option" in
    --windows) windows=1 ;;
    --fuzz) fuzz=1 ;;
  esac
done

if [ -n "$fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi
if [ -n "$windows" ]; then
  # 32-bit Wine installs on any x86-64 machine once i386 is a foreign architecture, also where
  # the kernel cannot run it: there qemu-user runs it (scripts/qemu_i386.sh), with a preloaded
  # library that gcc -m32 builds.
  packages+=(mingw-w64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 wine wine64 wine32:i386)
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
    force_update=1
  fi
  if ! bash scripts/runs_32bit.sh; then
    packages+=(qemu-user-static gcc-multilib)
  fi
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})) || [ -n "${force_update:-}" ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
