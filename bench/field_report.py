#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The table of bench/shown_for_field.sh from its rounds ("NAME|round N shown_us S typed_us T
released_us R clicks C ..." or "NAME|round N failed WHY"): per keyboard, the median and p90 of
the time from the entry taking the focus to the keyboard being on screen, from then to a click
on its key typing, and from that click's release to the character; ratios are to the first
row."""
import argparse
import statistics
import sys
from pathlib import Path


def percentile(values, p):
    ordered = sorted(values)
    index = max(0, min(len(ordered) - 1, round(p / 100 * len(ordered) + 0.5) - 1))
    return ordered[index]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("rounds", type=Path)
    parser.add_argument("--out", type=Path)
    args = parser.parse_args()
    # (heading, field) of each measured time; median and p90 of each are shown.
    metrics = [("Shown", "shown_us"), ("Typed", "typed_us"), ("Typed after the release", "released_us")]
    names, times, extra, failed = [], {}, {}, {}
    for line in args.rounds.read_text().splitlines():
        name, _, rest = line.partition("|")
        if name not in names:
            names.append(name)
            times[name], extra[name], failed[name] = {field: [] for _, field in metrics}, 0, []
        words = rest.split()
        if len(words) >= 3 and words[2] == "failed":
            failed[name].append(" ".join(words[3:]))
            continue
        fields = dict(zip(words[2::2], words[3::2]))
        for _, field in metrics:
            times[name][field].append(int(fields[field]) / 1000)
        extra[name] += int(fields["clicks"]) - 1
    if not names:
        print("No rounds measured", file=sys.stderr)
        return 1
    first = names[0]

    def cell(values, reference, p):
        if not values:
            return "—"
        value = statistics.median(values) if p == 50 else percentile(values, p)
        base = (statistics.median(reference) if p == 50 else percentile(reference, p)) if reference else None
        share = f" ({value / base:.2f}×)" if base else ""
        return f"{value:.1f} ms{share}"

    headings = "".join(f" {heading} median | {heading} p90 |" for heading, _ in metrics)
    lines = [f"| Keyboard | Rounds |{headings} Clicks again | Failed |",
             "|---|---|" + "---|---|" * len(metrics) + "---|---|"]
    for name in names:
        cells = "".join(f" {cell(times[name][field], times[first][field], p)} |"
                        for _, field in metrics for p in (50, 90))
        lines.append(f"| {name} | {len(times[name]['shown_us'])} |{cells} {extra[name]} | {len(failed[name])} |")
    reasons = sorted({f"{name}: {why}" for name in names for why in failed[name]})
    text = "\n".join(lines) + "\n" + "".join(f"\nFailed round: {why}" for why in reasons) + ("\n" if reasons else "")
    print(text)
    if args.out:
        args.out.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
