"""Reads the maximum tables of a short-term print from its CSV file with the csv module
(delimiter ";") and checks each list: exactly one row carries the mark "<==" and its level is
the largest level printed in that list, and every row has as many fields as the heading, whose
last names the mark's column. Prints one line a list (name, entries, the marked
level) and one a design wave (period, amplitude, the steepness warning's limit or "-")."""
import csv
import sys

rows = [[c.strip() for c in r] for r in csv.reader(open(sys.argv[1], newline=""), delimiter=";")]
out, warning, i = [], "-", 0
while i < len(rows):
    r = rows[i]
    text = r[0] if r else ""
    if text.startswith("Maximum response level per"):
        kind = "direction" if "Wave Direction" in text else "spectrum"
        heading = rows[i + 1]
        i += 3                                       # the title, the heading and the rule
        entries = []
        while i < len(rows) and len(rows[i]) >= 4:
            entries.append(rows[i])
            i += 1
        if heading[-1] != "Largest" or any(len(e) != len(heading) for e in entries):
            sys.exit("list %s of %s: rows of %s fields under a heading of %d (%s)" %
                     (kind, text.split()[-1], sorted({len(e) for e in entries}), len(heading), heading[-1]))
        marked = [e for e in entries if e[-1] == "<=="]
        levels = [float(e[2]) for e in entries]
        if len(marked) != 1 or float(marked[0][2]) != max(levels):
            sys.exit("list %s of %s: %d marks" % (kind, text.split()[-1], len(marked)))
        out.append("%s %s %d %s" % (kind, text.split()[-1], len(entries), marked[0][2]))
        continue
    if text.startswith("Warning: Steepness check failed!"):
        warning = text.split()[-1]
    if text.startswith("with amplitude ="):
        words = text.split()
        out.append("design period %s amplitude %s warning %s" % (words[6], words[3], warning))
        warning = "-"
    i += 1
print("\n".join(out))
