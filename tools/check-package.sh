#!/usr/bin/env bash
# Makes the Debian package in the release build (configured without tests, as ./run configures it) and
# checks what it installs with the Debian tools: the desktop entry and the AppStream metainfo, the
# copyright, change log and manual pages that Debian asks for, the declared size and the dependencies.
# As root, and when TAMRA_PACKAGE_INSTALL=1, it also installs the package with dpkg and removes it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
tamra_install_packages "${TAMRA_PACKAGES[@]}" desktop-file-utils appstream man-db

build=${TAMRA_PACKAGE_BUILD:-build/release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAMRA_BENCH=OFF -DTAMRA_TESTS=OFF >/dev/null
# cpack builds everything first, one job at a time; this does the same in parallel.
cmake --build "$build" -j"$(tamra_jobs)" >/dev/null
rm -f "$build"/tamra_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tamra_*.deb)
echo "== $deb"

failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# Making the package builds what ALL holds; no test program may be among it.
tests_built=$(find "$build" -name 'tst_*' -type f -perm -u+x | head -3)
[ -z "$tests_built" ] || fail "the package build made test programs: $tests_built"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

desktop-file-validate "$root/usr/share/applications/tamra.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null ||
    fail "appstreamcli validate --no-net"

for file in usr/share/doc/tamra/copyright usr/share/doc/tamra/changelog.gz \
    usr/share/man/man1/tamra.1.gz usr/share/man/man1/tamra-cli.1.gz \
    usr/share/bash-completion/completions/tamra-cli; do
    [ -f "$root/$file" ] || fail "$file is missing"
done
for file in "$root"/usr/share/doc/tamra/changelog.gz "$root"/usr/share/man/man1/*.gz; do
    [ -f "$file" ] || continue
    gzip -t "$file" || fail "$file is no gzip file"
    # gzip -9n: no time stamp in the header (bytes 4 to 7).
    [ "$(od -An -tx1 -j4 -N4 "$file" | tr -d ' \n')" = 00000000 ] || fail "$file carries a time stamp"
done
for page in "$root"/usr/share/man/man1/*.gz; do
    [ -f "$page" ] || continue
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(zcat "$root/usr/share/doc/tamra/changelog.gz" 2>/dev/null | dpkg-parsechangelog -l - -S Version 2>/dev/null || true)
[ "$changelog_version" = "$version" ] || fail "the change log's newest entry is $changelog_version, the package $version"

# Installed-Size: the files' sizes in KiB, rounded up, with at most one KiB more for each entry.
read -r bytes entries < <(find "$root" -mindepth 1 -printf '%y %s\n' |
    awk '$1 == "f" {b += $2} {n++} END {print b + 0, n}')
declared=$(dpkg-deb -f "$deb" Installed-Size)
least=$(((bytes + 1023) / 1024))
if [ "$declared" -lt "$least" ] || [ "$declared" -gt $((least + entries)) ]; then
    fail "Installed-Size is $declared KiB for $bytes bytes in $entries entries"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6sql6-sqlite qt6-qpa-plugins fonts-dejavu-core libfann2; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

if [ "${TAMRA_PACKAGE_INSTALL:-0}" = 1 ] && [ "$(id -u)" -eq 0 ]; then
    dpkg -i "$deb" >/dev/null
    /usr/bin/tamra-cli --version || fail "the installed tamra-cli does not run"
    man -w tamra >/dev/null || fail "man does not find the installed page"
    dpkg -r tamra >/dev/null
    [ ! -e /usr/bin/tamra ] || fail "dpkg -r left /usr/bin/tamra"
fi

if [ "$failed" -ne 0 ]; then
    dpkg-deb -I "$deb"
    exit 1
fi
echo "package checks passed: $(dpkg-deb -f "$deb" Package) $version, Installed-Size $declared KiB for $bytes bytes"
