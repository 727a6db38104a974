#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file of the repository is as .clang-format lays it out; names
# those that are not, with the command that mends them.
set -uo pipefail
root=$1
cd "$root" || exit 1
# The version the layout was made with; another may break lines elsewhere.
format=$(command -v clang-format-14 || command -v clang-format) || { echo "FAIL: clang-format is not installed"; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
unformatted=()
for file in "${files[@]}"; do
    "$format" --style=file --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if ((${#unformatted[@]} > 0)); then
    printf 'FAIL: %s is not formatted\n' "${unformatted[@]}"
    echo "mend with: $format -i --style=file ${unformatted[*]}"
    exit 1
fi
echo "PASS: ${#files[@]} files as .clang-format lays them out"
