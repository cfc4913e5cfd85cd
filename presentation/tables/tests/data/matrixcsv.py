#!/usr/bin/env python3
"""Reads a CSV print file (delimiter ";") with the csv module and checks two tables in it:

- response spectrum statistics ("Number" and "Response" headings): each row's significant
  response is 4 sqrt(m0) of its printed zero moment, to the printed digits, and its Tz is above 0;
- a full matrix block ("Row", "Col-1" ... "Col-6" headings): each element equals the value of the
  WAMIT ".1" file (argument 2) at the period (argument 3) times the water density (argument 4),
  to the printed digits (0 for an element the file does not list).

Prints "spectra rows N" and "matrix rows N", then each fault; exit status 1 when there is one.
"""
import csv
import math
import sys


def number(text):
    try:
        return float(text)
    except ValueError:
        return None


def added_mass(path, period, rho):
    values = {}
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 4 and abs(float(fields[0]) - period) < 1e-3:
                values[(int(fields[1]), int(fields[2]))] = float(fields[3]) * rho
    return values


def close(printed, exact):
    # three decimals of an E format: half a unit of the last printed digit
    return abs(printed - exact) <= 5.01e-4 * max(abs(exact), abs(printed)) + 1e-30


def main(path, wamit, period, rho):
    with open(path, newline="") as f:
        rows = [[c.strip() for c in r] for r in csv.reader(f, delimiter=";")]
    expected = added_mass(wamit, period, rho)
    faults, kind, spectra, matrix = [], None, 0, 0
    for r in rows:
        if not r or not r[0] or r[0].startswith("-"):
            continue
        if r[0] == "Number":
            kind = "spectra" if "Response" in r else None
            continue
        if r[0] == "Row":
            kind = "matrix" if r[1:7] == ["Col-%d" % c for c in range(1, 7)] else None
            continue
        values = [number(c) for c in r if c != ""]
        if kind == "spectra" and len(values) >= 7 and None not in values[:7]:
            spectra += 1
            significant, tz, m0 = values[1], values[2], values[3]
            if not close(significant, 4.0 * math.sqrt(max(m0, 0.0))):
                faults.append("spectrum %s: significant response %s, 4 sqrt(m0) %.4e" % (r[0], significant, 4 * math.sqrt(m0)))
            if not tz > 0:
                faults.append("spectrum %s: Tz %s" % (r[0], tz))
        elif kind == "matrix" and len(values) == 7 and None not in values:
            matrix += 1
            i = int(values[0])
            for j in range(1, 7):
                exact = expected.get((i, j), 0.0)
                if not close(values[j], exact):
                    faults.append("element (%d,%d): printed %s, file %.6e" % (i, j, values[j], exact))
    print("spectra rows %d" % spectra)
    print("matrix rows %d" % matrix)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])))
