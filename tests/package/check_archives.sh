#!/usr/bin/env bash
# check_archives.sh BUILD_DIR VERSION
# Makes the Linux release archives with cpack and checks them: the tarball holds what an
# integrator needs and nothing of the build's own (test framework, static layers), the driver's
# SONAME carries the major version, the unpacked tarball works where it lies, and the .deb has
# the version, the runtime dependencies and the files under /usr. Programs and driver are
# stripped in both; the .deb's symbols are in its dbgsym package; the .deb carries what a
# distribution wants (copyright, changelog, manual page, completion) and lintian finds no error
# in it. The sizes go to the log.
set -euo pipefail
build=$1 version=$2
here=$(dirname "$(realpath "$0")")
packages=$build/packages
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

rm -f "$packages"/skalnix[-_]"$version"*
cpack --config "$build/CPackConfig.cmake" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }

name=skalnix-$version-linux-$(uname -m)
tgz=$packages/$name.tar.gz
deb=$packages/skalnix_${version}_$(dpkg --print-architecture).deb
[ -f "$tgz" ] || fail "no $tgz; cpack made: $(ls "$packages")"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$packages")"

tar -xzf "$tgz" -C "$work"
tree=$work/$name
expected=(include/targodll.h lib/libskalnix.so lib/libskalnix.so.${version%%.*}
          lib/libskalnix.so.$version bin/skalnix-host libexec/skalnix/dibalcom.exe
          lib/cmake/Skalnix/SkalnixConfig.cmake lib/cmake/Skalnix/SkalnixConfigVersion.cmake
          lib/cmake/Skalnix/SkalnixTargets.cmake lib/pkgconfig/skalnix.pc
          share/skalnix/lang/en.ini share/skalnix/examples/kasa.exp
          share/skalnix/examples/serial-export.ini share/skalnix/examples/minimal_host.c
          share/doc/skalnix/README.md share/doc/skalnix/interface.md
          share/doc/skalnix/summary.schema.json
          share/doc/skalnix/copyright share/doc/skalnix/changelog.gz
          share/man/man1/skalnix-host.1.gz share/bash-completion/completions/skalnix-host)
for f in "${expected[@]}"; do
  [ -e "$tree/$f" ] || fail "$name.tar.gz lacks $f"
done
stray=$(cd "$tree" && find . -name '*.a' -o -name '*gtest*' -o -name '*gmock*' -o -name '*bench*')
[ -z "$stray" ] || fail "$name.tar.gz holds build-only files: $stray"
soname=$(readelf -d "$tree/lib/libskalnix.so.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libskalnix.so.${version%%.*}" ] || fail "SONAME is '$soname'"
echo "$name.tar.gz: ${#expected[@]} files present, SONAME $soname"

# stripped FILE...: none of the files has debugging sections or a symbol table.
stripped() {
  local f
  for f in "$@"; do
    if readelf -S --wide "$f" | grep -qE ' \.(debug_info|symtab) '; then
      fail "$f is not stripped"
    fi
  done
}
stripped "$tree/lib/libskalnix.so.$version" "$tree/bin/skalnix-host" "$tree/libexec/skalnix/dibalcom.exe"

# The changelog is made from CHANGELOG.md, whose newest section is this release.
first=$(gzip -dc "$tree/share/doc/skalnix/changelog.gz" | head -n 1)
[[ $first == "skalnix ($version) "* ]] || fail "changelog.gz starts with '$first', not release $version"
# The installed README sends the reader to nothing that is not installed.
! grep -n 'scripts/\|sources-only' "$tree/share/doc/skalnix/README.md" ||
  fail "the installed README names files of the source tree"
gzip -dc "$tree/share/man/man1/skalnix-host.1.gz" | grep -q '^\.TH SKALNIX-HOST 1' ||
  fail "the manual page is not skalnix-host(1)"

bash "$here/consume.sh" "$tree" "$version"

[ "$(dpkg-deb -f "$deb" Package)" = skalnix ] || fail "deb package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "deb version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6; do
  [[ $depends == *"$lib "* ]] || fail "deb does not depend on $lib: $depends"
done
shlibs=$(dpkg-deb -I "$deb" shlibs) || fail "deb has no shlibs file"
[[ $shlibs == "libskalnix ${version%%.*} skalnix "* ]] || fail "deb shlibs: $shlibs"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/include/targodll.h ./usr/lib/libskalnix.so.$version ./usr/bin/skalnix-host \
         ./usr/lib/pkgconfig/skalnix.pc ./usr/lib/cmake/Skalnix/SkalnixConfig.cmake \
         ./usr/share/doc/skalnix/copyright ./usr/share/doc/skalnix/changelog.gz \
         ./usr/share/man/man1/skalnix-host.1.gz \
         ./usr/share/bash-completion/completions/skalnix-host; do
  grep -qx -- "$f" <<<"$contents" || fail "$(basename "$deb") lacks $f"
done
dpkg-deb -I "$deb" triggers | grep -qx 'activate-noawait ldconfig' || fail "deb has no ldconfig trigger"
echo "$(basename "$deb"): version $version, depends $depends"

# The .deb's binaries are stripped; their symbols are in the dbgsym package, by build id.
mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
stripped "$work/deb/usr/lib/libskalnix.so.$version" "$work/deb/usr/bin/skalnix-host"
ddeb=$packages/skalnix-dbgsym_${version}_$(dpkg --print-architecture).ddeb
[ -f "$ddeb" ] || fail "no debug symbols package $ddeb"
build_id=$(readelf -n "$work/deb/usr/lib/libskalnix.so.$version" | sed -n 's/.*Build ID: //p')
debug=./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
dpkg-deb -c "$ddeb" | awk '{print $6}' | grep -qx -- "$debug" ||
  fail "$(basename "$ddeb") has no $debug for the driver"
echo "$(basename "$ddeb"): the driver's symbols as $debug"

# lintian: every finding in the log, an error fails (the warnings are explained in README.md).
command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup.sh installs it)"
lint=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges') || true
echo "lintian $(basename "$deb"):"
sed 's/^/  /' <<<"${lint:-(nothing)}"
! grep -q '^E:' <<<"$lint" || fail "lintian reports errors"

size() { stat -c %s "$1"; }
echo "sizes: $(basename "$deb") $(size "$deb") bytes, installs $(dpkg-deb -f "$deb" Installed-Size) KiB;" \
     "$(basename "$ddeb") $(size "$ddeb") bytes; $name.tar.gz $(size "$tgz") bytes;" \
     "libskalnix.so.$version $(size "$work/deb/usr/lib/libskalnix.so.$version") bytes"
