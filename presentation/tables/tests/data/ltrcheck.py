#!/usr/bin/env python3
"""Reads a CSV print file (delimiter ";") with the csv module and checks its long-term response
tables: each group of the parameter table ("Threshold" and "ResSD" headings), the table at the
probability levels ("-LOG(Q)=" headings) and the table at the return periods ("Yrs=" headings)
lists the same directions, and every return-period value of a two-parameter direction (blank
threshold) is the level of the printed distribution at that period, to the printed digits:
scale * ln(Ty * 3.1536e7 / period) ** (1 / slope).

Prints one line per group: the directions and the number of return-period values checked, then
each fault; exit status 1 when there is a fault or no group.
"""
import math
import sys

from tablecheck import number, read_rows


def main(path):
    rows = read_rows(path)
    groups = []   # each: {"parameters": [rows], "levels": [rows], "years": (heading, [rows])}
    kind, heading = None, []
    for r in rows:
        if not r or not r[0] or r[0].startswith("-"):
            continue
        if r[0] == "HEADING":
            heading = r
            if "Threshold" in r and "ResSD" in r:
                kind = "parameters"
                groups.append({"parameters": [], "levels": [], "years": []})
            elif groups and len(r) > 1 and r[1].startswith("-LOG(Q)="):
                kind = "levels"
            elif groups and (len(r) == 1 or r[1].startswith("Yrs=")):
                kind = "years"
                groups[-1]["heading"] = r
            else:
                kind = None
            continue
        if kind and len(r) == len(heading):
            groups[-1][kind].append(r)
    faults = []
    for g in groups:
        directions = [r[0] for r in g["parameters"]]
        for k in ("levels", "years"):
            if [r[0] for r in g[k]] != directions:
                faults.append("%s lists %s, the parameters %s" % (k, [r[0] for r in g[k]], directions))
        years = [number(h[4:]) for h in g.get("heading", ["HEADING"])[1:]]
        checked = 0
        for p, y in zip(g["parameters"], g["years"]):
            period, scale, threshold, slope = number(p[2]), number(p[3]), p[4], number(p[5])
            if threshold or not period or not scale or not slope:
                continue
            for ty, shown in zip(years, y[1:]):
                level = scale * math.log(ty * 3.1536e7 / period) ** (1.0 / slope)
                checked += 1
                # Scale, period and slope are printed to four digits: allow their rounding.
                if abs(level - number(shown)) > 5e-3 * abs(level):
                    faults.append("%s Yrs=%g: %s, the distribution gives %.4g" % (p[0], ty, shown, level))
        print("directions %s checked %d" % (" ".join(directions), checked))
    for fault in faults:
        print(fault)
    return 1 if faults or not groups else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
