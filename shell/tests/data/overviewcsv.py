#!/usr/bin/env python3
"""Reads a CSV print file (delimiter ";") with the csv module and prints what its global
overview and its motion reference point table hold:

- one line per data row of the overview (the rows after the heading "Description;Number"):
  "<row>: <description without the closing "="> = <number>", an empty row as "<row>: -";
- "rows <n>" after them;
- the row named "MRP" of the motion reference point table (heading "Name;X-coord;..."):
  "MRP <x> <y> <z> <description>" with the coordinates as numbers.

Exit status 1 when either table is missing or an overview count is not an integer.
"""
import csv
import sys


def main(path):
    with open(path, newline="") as f:
        rows = [[c.strip() for c in r] for r in csv.reader(f, delimiter=";")]
    out, faults = [], []
    overview = None
    mrp = None
    for i, r in enumerate(rows):
        if r[:2] == ["Description", "Number"] and overview is None:
            overview = []
            for d in rows[i + 1:]:
                if d and d[0].startswith("-"):
                    continue   # the dashes under the headings
                if len(d) != 2 or (d[0] and not d[0].endswith("=")):
                    break
                overview.append(d)
        if r and r[0] == "MRP" and len(r) >= 5:
            mrp = r
    if overview is None:
        faults.append("no global overview")
    else:
        for n, (description, number) in enumerate(overview, 1):
            if not description and not number:
                out.append("%d: -" % n)
                continue
            try:
                count = int(number)
            except ValueError:
                faults.append("row %d: %r is no count" % (n, number))
                continue
            out.append("%d: %s = %d" % (n, description.rstrip("=").strip(), count))
        out.append("rows %d" % len(overview))
    if mrp is None:
        faults.append("no motion reference point")
    else:
        x, y, z = (float(v) for v in mrp[1:4])
        out.append("MRP %g %g %g %s" % (x, y, z, mrp[4]))
    print("\n".join(out))
    for fault in faults:
        print("FAULT", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
