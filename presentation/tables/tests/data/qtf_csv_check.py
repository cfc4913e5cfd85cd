#!/usr/bin/env python3
"""Reads the CSV print of second-order transfer functions with the csv module and checks every
row's "Sum/Diff" against its two frequencies: w1 + w2 for a variable whose name holds "SUM",
w1 - w2 otherwise, to the digits printed. Prints "rows N sum S difference D negative K" and
exits with 1 on the first row that disagrees (or when there are no rows)."""
import csv
import sys

from tablecheck import number


def main(path):
    name = None
    new_block = True
    columns = None
    rows = sums = differences = negative = 0
    with open(path, newline="", encoding="latin-1") as f:
        for cells in csv.reader(f, delimiter=";"):
            cells = [c.strip() for c in cells]
            if not cells:
                continue
            if cells[0].startswith("Response variable:"):
                if new_block:
                    name = cells[0].split(":", 1)[1].strip()
                    new_block = False
                continue
            if cells[0].startswith("Directions"):
                new_block = True   # the next "Response variable:" line begins another block
                continue
            if "Sum/Diff" in cells:
                columns = (cells.index("Sum/Diff") - 2, cells.index("Sum/Diff") - 1, cells.index("Sum/Diff"))
                continue
            if columns is None or len(cells) <= columns[2]:
                continue
            values = [number(cells[c]) for c in columns]
            if None in values:
                continue
            w1, w2, shown = values
            is_sum = name is not None and "SUM" in name
            expected = w1 + w2 if is_sum else w1 - w2
            if abs(shown - expected) > 1.5e-3:
                print(f"{name}: Sum/Diff {shown} for {w1} and {w2}, expected {expected}")
                return 1
            rows += 1
            if is_sum:
                sums += 1
            else:
                differences += 1
            if shown < 0:
                negative += 1
    print(f"rows {rows} sum {sums} difference {differences} negative {negative}")
    return 0 if rows > 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
