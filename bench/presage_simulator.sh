#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# presage's own keystroke-savings figure on a text, for comparison with
# bench/ksr.sh: presage_simulator with /etc/presage.xml changed to five
# suggestions, learning off and no user model (with learning off and no
# file it would not start), and HOME an empty folder.
#   bench/presage_simulator.sh FILE
# Prints presage_simulator's own lines; the last is "KSR: NN.N%".
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FILE" >&2; exit 2; }
text="$(realpath "$1")"
command -v presage_simulator >/dev/null || { echo "presage_simulator is missing (package presage)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sed -e 's|<SUGGESTIONS>[0-9]*</SUGGESTIONS>|<SUGGESTIONS>5</SUGGESTIONS>|' \
    -e 's|<ONLINE_LEARNING>yes</ONLINE_LEARNING>|<ONLINE_LEARNING>no</ONLINE_LEARNING>|' \
    -e 's|<LEARN>true</LEARN>|<LEARN>false</LEARN>|' \
    -e 's| UserSmoothedNgramPredictor||' /etc/presage.xml >"$work/sim.xml"
mkdir "$work/home"
HOME="$work/home" presage_simulator -q -c "$work/sim.xml" "$text"
