#!/usr/bin/env python3
"""Reads a CSV print of first-order transfer functions back with the csv module and checks
every data row against the motions file of the WAMIT run it came from.

usage: rvacsv.py PRINT.csv MOTIONS.4 MODE

A data row is one whose fourth field (the angular frequency) is a number; it must have 8 or
11 fields. A row with a name starts a block at the direction of its second field; the block's
rows follow the stored periods of that direction from the longest, each with the frequency
2 pi / period, and real part, imaginary part, amplitude and phase equal to the stored values
to the digits printed. Prints "rows N blocks B" and exits 1 at the first fault."""
import csv
import math
import sys


def digits(text):
    """The number of significant digits a printed number carries, and its value."""
    mantissa = text.strip().lower().split("e")[0].lstrip("+-")
    count = len(mantissa.replace(".", "").lstrip("0")) or 1
    return count, float(text)


def same(printed, stored):
    count, value = digits(printed)
    if stored == 0.0:
        return value == 0.0
    scale = 10.0 ** (math.floor(math.log10(abs(stored))) - count + 1)
    return abs(value - stored) <= 0.5001 * scale


def fail(message):
    print(message)
    sys.exit(1)


def main():
    csv_path, motions_path, mode = sys.argv[1], sys.argv[2], int(sys.argv[3])
    stored = {}
    with open(motions_path) as f:
        for line in f:
            w = line.split()
            if len(w) == 7 and int(w[2]) == mode:
                stored[(float(w[0]), float(w[1]))] = [float(x) for x in w[3:]]
    rows = blocks = 0
    periods = []
    with open(csv_path, newline="") as f:
        for fields in csv.reader(f, delimiter=";"):
            try:
                float(fields[3])
            except (IndexError, ValueError):
                continue
            if len(fields) not in (8, 11):
                fail("row of %d fields: %r" % (len(fields), fields))
            if fields[0].strip():
                if periods:
                    fail("%d stored periods not printed" % len(periods))
                blocks += 1
                direction = float(fields[1])
                periods = sorted((k[0] for k in stored if k[1] == direction), reverse=True)
            # The rows follow the stored periods from the longest; the printed frequency is
            # 2 pi / period to its digits.
            if not periods:
                fail("more rows than stored periods at w %s" % fields[3])
            period = periods.pop(0)
            if not same(fields[3], 2.0 * math.pi / period):
                fail("w %s is not that of the period %g" % (fields[3], period))
            amplitude, phase, real, imag = stored[(period, direction)]
            for printed, value, what in ((fields[4], real, "real"), (fields[5], imag, "imaginary"),
                                         (fields[6], amplitude, "amplitude")):
                if not same(printed, value):
                    fail("%s part %s, stored %g, at w %s" % (what, printed, value, fields[3]))
            turn = (float(fields[7]) - phase + 180.0) % 360.0 - 180.0
            if amplitude > 1e-6 and abs(turn) > 0.06:
                fail("phase %s, stored %g, at w %s" % (fields[7], phase, fields[3]))
            rows += 1
    if periods:
        fail("%d stored periods not printed" % len(periods))
    print("rows %d blocks %d" % (rows, blocks))


main()
