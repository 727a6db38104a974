#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Every link in README.md and docs/*.md resolves: a file or picture of the
# repository that exists, and a #section that is a heading of the page it
# names (as GitHub makes anchors of headings). Web addresses are not fetched.
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
pages = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
link = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
fence = re.compile(r"^\s*```")


def anchors(page):
    found, counts, in_code = set(), {}, False
    for line in page.read_text(encoding="utf-8").splitlines():
        if fence.match(line):
            in_code = not in_code
        if in_code or not line.startswith("#"):
            continue
        title = line.lstrip("#").strip().lower()
        slug = re.sub(r"[^\w\- ]", "", title).replace(" ", "-")
        # A repeated heading gets -1, -2… as on GitHub.
        anchor = slug if slug not in counts else f"{slug}-{counts[slug]}"
        counts[slug] = counts.get(slug, 0) + 1
        found.add(anchor)
    return found


broken = []
for page in pages:
    in_code = False
    for number, line in enumerate(page.read_text(encoding="utf-8").splitlines(), 1):
        if fence.match(line):
            in_code = not in_code
        if in_code:
            continue
        for target in link.findall(line):
            if re.match(r"^[a-z]+:", target):
                continue
            path, _, anchor = target.partition("#")
            named = (page.parent / path).resolve() if path else page
            where = f"{page.relative_to(root)}:{number}: {target}"
            if not named.exists():
                broken.append(f"{where}: no such file")
            elif anchor and named.suffix == ".md" and anchor not in anchors(named):
                broken.append(f"{where}: no such section")

for line in broken:
    print(line)
print(f"{len(pages)} pages checked, {len(broken)} broken links")
sys.exit(1 if broken else 0)
