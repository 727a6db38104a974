#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it: CPack builds it (into a temporary
# folder, so the build folder's own package is left alone), its control data
# names the run-time libraries, and what it holds validates and runs. Nothing
# is installed: the package is unpacked with dpkg-deb -x.
# Usage: package_test.sh BUILD_DIR
set -u
build=${1:?usage: package_test.sh BUILD_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-package.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
    || fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/out/quorvane_${version}_$(dpkg --print-architecture).deb"
[[ -n $version && -f $deb ]] || fail "no $deb; cpack made: $(ls "$work/out")"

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
            usr/share/doc/quorvane/index.html; do
    [[ -f "$root/$file" ]] || fail "the package lacks /$file; it holds: $(cd "$root" && find . -type f | sort)"
done

desktop-file-validate "$root/usr/share/applications/quorvane.desktop" || fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.quorvane.metainfo.xml" >"$work/appstream.log" 2>&1 \
    || fail "appstreamcli refused the metadata: $(cat "$work/appstream.log")"
gzip -t "$root/usr/share/man/man1/quorvane.1.gz" && zcat "$root/usr/share/man/man1/quorvane.1.gz" | grep -q '^\.TH QUORVANE 1' \
    || fail "the man page is not a gzipped page of section 1"
grep -q '<title>Quorvane help</title>' "$root/usr/share/doc/quorvane/index.html" || fail "the help page is not ours"

# The packaged program itself, without a display, as a user checks it first.
got=$(env -u DISPLAY "$root/usr/bin/quorvane" --version 2>&1) || fail "the packaged program's --version failed: $got"
[[ "$got" == "Quorvane $version" ]] || fail "the packaged program says '$got', expected 'Quorvane $version'"
echo PASS
