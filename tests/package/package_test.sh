#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it: CPack builds it (into a temporary
# folder, so the build folder's own package is left alone), lintian finds no
# error and no warning in it (its whole report goes into the test log), its
# control data names the run-time libraries, it has no maintainer scripts,
# and what it holds validates and runs. Nothing is installed: the package is
# unpacked with dpkg-deb -x (tests/package/install_test.sh installs it).
# Usage: package_test.sh BUILD_DIR
set -u
build=${1:?usage: package_test.sh BUILD_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-package.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-architecture dpkg-parsechangelog desktop-file-validate appstreamcli lintian man; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
    || fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/out/quorvane_${version}_$(dpkg --print-architecture).deb"
[[ -n $version && -f $deb ]] || fail "no $deb; cpack made: $(ls "$work/out")"

# Every tag at every level, overridden ones with their reasons, so the log
# shows what a distribution's reviewer would see; errors and warnings fail.
echo "--- lintian $(lintian --version | awk '{print $2}') on $(basename "$deb"):"
lintian --display-level '>=pedantic' --display-experimental --show-overrides --fail-on error,warning \
    "$deb" 2>&1 | grep -v '^running with root privileges' | tee "$work/lintian.log"
lintian_status=${PIPESTATUS[0]}
echo "--- end of lintian (status $lintian_status)"
grep -qE '^[EW]: ' "$work/lintian.log" || ((lintian_status != 0)) \
    && fail "lintian reports errors or warnings: $(grep -E '^[EW]: ' "$work/lintian.log")"

# No maintainer scripts: the module is opened by path, so nothing needs ldconfig.
control_files=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | paste -sd' ')
[[ $control_files == "control md5sums" ]] || fail "the control archive holds more than control and md5sums: $control_files"

# Control data: the computed libraries, the plugin Qt loads at run time, the optional data.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for needed in libqt6widgets6 libx11-6 libxtst6 qt6-qpa-plugins; do
    grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends does not name $needed: $depends"
done
# The one-keyboard guard uses plain sockets: Qt Network and its Kerberos and proxy libraries cost start time.
! grep -q 'libqt6network' <<<"$depends" || fail "Depends names Qt Network: $depends"
grep -q 'libpresage-data' <<<"$recommends" || fail "Recommends does not name libpresage-data: $recommends"
[[ "$(dpkg-deb -f "$deb" Package)" == quorvane && -n "$(dpkg-deb -f "$deb" Maintainer)" \
   && -n "$(dpkg-deb -f "$deb" Section)" ]] || fail "package name, maintainer or section missing: $(dpkg-deb -f "$deb")"

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb cannot unpack $deb"
for file in usr/bin/quorvane usr/share/applications/quorvane.desktop usr/share/icons/hicolor/scalable/apps/quorvane.svg \
            usr/share/metainfo/org.example.quorvane.metainfo.xml usr/share/man/man1/quorvane.1.gz \
            usr/share/doc/quorvane/index.html usr/share/doc/quorvane/copyright usr/share/doc/quorvane/changelog.gz \
            "usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/quorvane/libquorvane_presage.so"; do
    [[ -f "$root/$file" ]] || fail "the package lacks /$file; it holds: $(cd "$root" && find . -type f | sort)"
done

desktop-file-validate "$root/usr/share/applications/quorvane.desktop" || fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.quorvane.metainfo.xml" >"$work/appstream.log" 2>&1 \
    || fail "appstreamcli refused the metadata: $(cat "$work/appstream.log")"
gzip -t "$root/usr/share/man/man1/quorvane.1.gz" && zcat "$root/usr/share/man/man1/quorvane.1.gz" | grep -q '^\.TH QUORVANE 1' \
    || fail "the man page is not a gzipped page of section 1"
MANWIDTH=80 man -l "$root/usr/share/man/man1/quorvane.1.gz" 2>&1 | grep -q 'on-screen keyboard for the X11 and Wayland desktop' \
    || fail "man does not show the man page: $(man -l "$root/usr/share/man/man1/quorvane.1.gz" 2>&1 | head -n 5)"
# The copyright file is machine-readable and names the program's licence;
# the changelog's newest entry is this version.
[[ "$(head -n 1 "$root/usr/share/doc/quorvane/copyright")" == 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ]] \
    && grep -qx 'License: GPL-3+' "$root/usr/share/doc/quorvane/copyright" || fail "the copyright file is not DEP-5 with GPL-3+"
zcat "$root/usr/share/doc/quorvane/changelog.gz" >"$work/changelog" || fail "changelog.gz is not gzip"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version) || fail "dpkg-parsechangelog cannot read the changelog"
[[ $changelog_version == "$version" ]] || fail "the changelog's newest entry is $changelog_version, the package $version"
grep -q '<title>Quorvane help</title>' "$root/usr/share/doc/quorvane/index.html" || fail "the help page is not ours"

# The packaged program itself, without a display, as a user checks it first.
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/quorvane" --version 2>&1) \
    || fail "the packaged program's --version failed: $got"
expected="Quorvane $version"$'\n'"Keys go out through: nothing (no X11 or Wayland display)"
[[ "$got" == "$expected" ]] || fail "the packaged program says '$got', expected '$expected'"
echo PASS
