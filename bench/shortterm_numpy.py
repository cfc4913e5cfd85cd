#!/usr/bin/env python3
"""bench/shortterm_numpy.py: shortterm_bench's job in numpy and SQLite.

What the program does for a synthetic WAMIT set and a scatter of sea states, as a plain numpy
program would do it:
  import   the motions file (.4), the forces file (.3) and the added mass and damping (.1) parsed
           with numpy.loadtxt; the motion amplitudes stored in SQLite, one row per mode, heading
           and period;
  spectra  SEASTATES Pierson-Moskowitz spectra of unit Hs for Tz = 4 s on in steps of 0.01 s, each
           GRID ordinates over the grid, stored one row per spectrum (its ordinates as a blob);
  command  for every mode and heading the squared amplitudes transferred to the grid by linear
           interpolation (once per mode and heading), the trapezoid moments m0, m1, m2, m4 of every
           sea state at once as matrix products, the significant response 4 sqrt(m0) and period,
           and each mode and heading's curve over the sea states stored as one row (blobs).
Each phase is timed in CPU time (time.process_time) in a fresh SQLite file, over --repeats runs. Prints
    numpy prep_ms=<median import + spectra> command_ms=<median command> check=<sum of responses>
or, without numpy, a line starting "numpy missing" (exit status 3).
"""
import argparse
import math
import os
import sqlite3
import statistics
import sys
import tempfile
import time

try:
    import numpy as np
except ImportError as error:
    print(f"numpy missing: {error}")
    sys.exit(3)

F32 = np.float32


def import_set(folder, name, db):
    motions = np.loadtxt(os.path.join(folder, name + ".4"), dtype=np.float64)
    np.loadtxt(os.path.join(folder, name + ".3"), dtype=np.float64)
    np.loadtxt(os.path.join(folder, name + ".1"), dtype=np.float64)
    period, heading, mode = motions[:, 0], motions[:, 1], motions[:, 2].astype(int)
    amplitude = np.hypot(motions[:, 5], motions[:, 6])
    db.execute("CREATE TABLE motion(mode INTEGER, heading REAL, period REAL, re REAL, im REAL)")
    db.executemany("INSERT INTO motion VALUES(?, ?, ?, ?, ?)",
                   zip(mode.tolist(), heading.tolist(), period.tolist(), motions[:, 5].tolist(),
                       motions[:, 6].tolist()))
    db.commit()
    w = 2.0 * math.pi / np.unique(period)           # ascending periods: descending frequencies
    order = np.argsort(w)
    headings = np.unique(heading)
    # amp[mode, heading, frequency], frequencies ascending.
    table = np.zeros((6, headings.size, w.size))
    pi = np.searchsorted(np.unique(period), period)
    hi = np.searchsorted(headings, heading)
    table[mode - 1, hi, pi] = amplitude
    return w[order].astype(F32), headings, table[:, :, order].astype(F32)


def spectra(n, grid, db):
    tz = (4.0 + 0.01 * np.arange(n))[:, None]
    w = grid.astype(np.float64)[None, :]
    s = (4.0 * math.pi**3 / tz**4 / w**5 * np.exp(-16.0 * math.pi**3 / (tz**4 * w**4))).astype(F32)
    db.execute("CREATE TABLE spectrum(name TEXT PRIMARY KEY, tz REAL, ordinates BLOB)")
    db.executemany("INSERT INTO spectrum VALUES(?, ?, ?)",
                   ((f"SEA{k + 1}", float(tz[k, 0]), s[k].tobytes()) for k in range(n)))
    db.commit()
    return tz[:, 0].astype(F32), s


def command(tw, headings, amp, grid, tz, s, db):
    g = grid.astype(np.float64)
    dw = np.empty_like(g)                            # trapezoid weights
    dw[1:-1] = (g[2:] - g[:-2]) / 2.0
    dw[0], dw[-1] = (g[1] - g[0]) / 2.0, (g[-1] - g[-2]) / 2.0
    rows = amp.reshape(-1, amp.shape[-1])
    squares = np.stack([np.interp(g, tw, r) for r in rows]) ** 2
    m = [(squares * (dw * g**k)) @ s.T.astype(np.float64) for k in (0, 1, 2, 4)]
    hs = 4.0 * np.sqrt(np.maximum(m[0], 0.0))
    with np.errstate(divide="ignore", invalid="ignore"):
        period = np.where(m[2] > 0, 2.0 * math.pi * np.sqrt(m[0] / m[2]), 0.0)
    db.execute("CREATE TABLE response(name TEXT PRIMARY KEY, mode INTEGER, heading REAL, x BLOB, y BLOB, "
               "tz BLOB)")
    x = tz.tobytes()
    db.executemany("INSERT INTO response VALUES(?, ?, ?, ?, ?, ?)",
                   ((f"ISR{r + 1:05d}", r // headings.size + 1, float(headings[r % headings.size]), x,
                     hs[r].astype(F32).tobytes(), period[r].astype(F32).tobytes()) for r in range(hs.shape[0])))
    db.commit()
    return float(hs.sum())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--seastates", type=int, required=True)
    parser.add_argument("--grid", type=int, default=1001)
    parser.add_argument("--low", type=float, default=0.05)
    parser.add_argument("--high", type=float, default=3.0)
    parser.add_argument("--repeats", type=int, default=3)
    args = parser.parse_args()
    grid = np.linspace(args.low, args.high, args.grid).astype(F32)
    prep, cmd, check = [], [], 0.0
    for _ in range(args.repeats):
        with tempfile.TemporaryDirectory() as scratch:
            db = sqlite3.connect(os.path.join(scratch, "shortterm.db"))
            t0 = time.process_time()
            tw, headings, amp = import_set(args.folder, args.name, db)
            tz, s = spectra(args.seastates, grid, db)
            t1 = time.process_time()
            check = command(tw, headings, amp, grid, tz, s, db)
            t2 = time.process_time()
            db.close()
        prep.append((t1 - t0) * 1000.0)
        cmd.append((t2 - t1) * 1000.0)
    print(f"numpy prep_ms={statistics.median(prep):.3f} command_ms={statistics.median(cmd):.3f} check={check:.9g}")


if __name__ == "__main__":
    main()
