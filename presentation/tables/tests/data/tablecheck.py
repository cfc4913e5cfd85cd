#!/usr/bin/env python3
"""Reads a CSV print file (delimiter ";") with the csv module and checks two tables in it:

- workability ("WaveDir" and "RespVar" headings): the " All dir. inc" value of each response
  variable is the sum of its printed workabilities weighted by the printed direction
  probabilities, to the printed digits;
- long-term fatigue ("Mean-rate" heading): within each direction of a table the damage is
  proportional to the duration.

Prints one line per table kind with the number of rows checked, and each fault; exit status 1
when there is a fault.
"""
import csv
import sys


def number(text):
    try:
        return float(text)
    except ValueError:
        return None


def read_rows(path):
    """The rows of the CSV file, each cell stripped of its blanks."""
    with open(path, newline="") as f:
        return [[c.strip() for c in r] for r in csv.reader(f, delimiter=";")]


def main(path):
    rows = read_rows(path)
    faults = []
    probability = {}      # direction -> printed probability
    values = {}           # variable -> {direction: printed workability}
    weighted = []         # (variable, printed " All dir. inc")
    fatigue = {}          # (table, direction) -> [(duration, damage)]
    kind, heading, table = None, [], 0
    for r in rows:
        if not r or not r[0] or r[0].startswith("-"):
            continue
        if r[0] == "WaveDir":
            kind = "directions"
            continue
        if r[0] == "RespVar":
            kind, heading = "workability", r
            continue
        if r[0] == "HEADING":
            kind = "fatigue" if "Mean-rate" in r else None
            table += 1
            continue
        if kind == "directions" and len(r) == 5 and number(r[0]) is not None:
            probability[number(r[0])] = number(r[4])
        elif kind == "workability" and len(r) == len(heading):
            name = r[0]
            for h, v in zip(heading[2:], r[2:]):
                if h == "All dir. inc":
                    weighted.append((name, number(v)))
                else:
                    values.setdefault(name, {})[number(h)] = number(v)
        elif kind == "fatigue" and len(r) == 5:
            fatigue.setdefault((table, r[0]), []).append((number(r[3]), number(r[4])))
    for name, shown in weighted:
        total = sum(v * probability[d] for d, v in values[name].items())
        if shown is None or abs(round(total, 4) - shown) > 1.5e-4:
            faults.append("%s: All dir. inc %s, weighted sum %.4f" % (name, shown, total))
    for (t, d), pairs in fatigue.items():
        rates = [damage / duration for duration, damage in pairs]
        if max(rates) - min(rates) > 5e-3 * max(abs(x) for x in rates + [1e-300]):
            faults.append("table %d, direction %s: damages %s not proportional" % (t, d, pairs))
    print("workability rows %d" % len(weighted))
    print("fatigue rows %d" % sum(len(p) for p in fatigue.values()))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
