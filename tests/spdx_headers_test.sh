#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file states its licence in its first line (its second after a
# "#!" line), so that a file added later cannot arrive without one. Lists the
# files that lack it.
# Usage: spdx_headers_test.sh SOURCE_DIR
set -uo pipefail
source_dir=${1:?usage: spdx_headers_test.sh SOURCE_DIR}
cd "$source_dir" || exit 1
expected='SPDX-License-Identifier: GPL-3.0-or-later'

# Tracked files and new ones not yet added, without what .gitignore leaves out
# (the build folders); outside a git checkout, every file but the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list_files() { git ls-files -z --cached --others --exclude-standard; }
else
    list_files() { find . -path './build*' -prune -o -path './.git' -prune -o -type f -printf '%P\0'; }
fi

checked=0
missing=()
while IFS= read -r -d '' file; do
    [[ -f $file ]] || continue  # deleted but still in the index
    first=$(head -n 1 "$file" | tr -d '\0')  # binary files hold NUL bytes
    case "$file" in
        *.cpp | *.h | *.c) comment='//' ;;
        *.sh | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt) comment='#' ;;
        *) [[ $first == '#!'* ]] && comment='#' || continue ;;  # scripts without a suffix: ./run, ./test
    esac
    line=$first
    [[ $first == '#!'* ]] && line=$(sed -n 2p "$file")
    checked=$((checked + 1))
    [[ $line == "$comment $expected" ]] || missing+=("$file")
done < <(list_files)

# A listing that found nothing would pass without checking anything.
((checked >= 100)) || { echo "FAIL: only $checked source files found below $source_dir"; exit 1; }
if ((${#missing[@]})); then
    echo "FAIL: ${#missing[@]} of $checked source files do not start with '<comment> $expected':"
    printf '  %s\n' "${missing[@]}"
    exit 1
fi
echo "PASS: all $checked source files carry the licence line"
