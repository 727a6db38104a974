#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test binary as the unprivileged user "nobody", for the tests that
# root would pass vacuously (root reads and writes any file). The binary is
# copied into a world-readable folder first, since the build folder may lie
# below one that "nobody" cannot enter.
set -euo pipefail
binary="$1"
shift
if [ "$(id -u)" != 0 ]; then
    echo "not root: the regular run covered these tests already"
    exit 0
fi
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cp "$binary" "$folder/"
chmod 755 "$folder" "$folder/$(basename "$binary")"
cd "$folder"
setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$folder" TMPDIR=/tmp \
    "$folder/$(basename "$binary")" "$@"
