#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test binary as a user without privileges: as root, as "nobody"
# (through setpriv), otherwise as the user running the tests. The settings
# store's permission cases drop root's capabilities in the regular run; this
# run meets them as a real unprivileged user too. The binary is copied into a
# world-readable folder first, since the build folder may lie below one that
# "nobody" cannot enter. Fails when nothing ran or a case skipped.
set -uo pipefail
binary="$1"
shift
folder="$(mktemp -d)" || exit 1
trap 'rm -rf "$folder"' EXIT
cp "$binary" "$folder/" || exit 1
chmod 755 "$folder" "$folder/$(basename "$binary")"
cd "$folder" || exit 1
runner=(env HOME="$folder" TMPDIR=/tmp)
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null || { echo "FAIL: setpriv (util-linux) is not installed"; exit 1; }
    runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${runner[@]}")
fi
echo "running as $("${runner[@]}" id -un)"
"${runner[@]}" "$folder/$(basename "$binary")" "$@" 2>&1 | tee "$folder/output.txt"
status=${PIPESTATUS[0]}
((status == 0)) || exit "$status"
grep -qE '^\[  PASSED  \] [1-9]' "$folder/output.txt" || { echo "FAIL: no test ran"; exit 1; }
! grep -q '^\[  SKIPPED \]' "$folder/output.txt" || { echo "FAIL: cases skipped instead of running"; exit 1; }
