#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keystroke savings of the word suggestions on a UTF-8 text file:
#   bench/ksr.sh [--no-smart-punctuation] [--typos RATE] FILE
#   bench/ksr.sh --scanning [--no-smart-punctuation] FILE
# Builds the measuring tool in build/ (as ./run does) and prints, as its last
# line, "keystroke savings: NN.N%" (clicks), or with --scanning "switch
# presses saved: NN.N%" (Step scanning). --typos RATE hits a neighbouring key
# for a letter at that rate (fixed seed) and counts the clicks to get the text
# right both ways. Five suggestions, learning off,
# clicks counted as the window makes them (Smart Punctuation on unless told).
set -euo pipefail
mode=()
while [ $# -gt 1 ]; do
  case "$1" in
    --scanning|--no-smart-punctuation) mode+=("$1"); shift ;;
    --typos) [ $# -gt 2 ] || break; mode+=("$1" "$2"); shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--scanning] [--no-smart-punctuation] [--typos RATE] FILE" >&2; exit 2; }
text="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"
ensure_packages "${BUILD_PACKAGES[@]}" >&2
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S "$QUORVANE_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$BUILD_DIR" --target quorvane_ksr >&2
"$BUILD_DIR/bench/ksr/quorvane_ksr" "${mode[@]}" "$text"
