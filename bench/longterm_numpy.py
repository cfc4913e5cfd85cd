#!/usr/bin/env python3
"""bench/longterm_numpy.py: the long-term response sums of longterm_bench in numpy.

The same job as the benchmark's plain C++ reference (Memory::Run): a transfer function of DIRS
directions x FREQS frequencies x FROUDES Froude numbers, a unit-Hs JONSWAP spectrum per Tz of a
HS x TZ scatter diagram on a grid of GRID frequencies, the response moments m0 and m2 once per
Froude number, direction and Tz, cos^2 spreading per main direction, then the exceedance sums of
every cell on LEVELS levels, PASSES passes per main direction. Written as one would tune it in
numpy: vectorised over frequencies, directions, Tz, cells and levels; the loop left is over the
Froude numbers and main directions, each of which sums all its passes at once.

The inputs are built untimed; the computation (moments and sums) is timed with
time.perf_counter over --repeats runs. Prints one line:
    numpy median_ms=<median> check=<check value> repeats=<n>
or, without numpy, a line starting "numpy missing" (exit status 3).
"""
import argparse
import math
import statistics
import sys
import time

try:
    import numpy as np
except ImportError as error:  # the benchmark reports it and skips the comparison
    print(f"numpy missing: {error}")
    sys.exit(3)

G = 9.81
F32 = np.float32
CHUNK = 1 << 20   # values of the exponentials' buffer


def jonswap_normalisation(gamma, sigma_a, sigma_b):
    """The integrals of x^-5 and x^-3 times exp(-1.25 x^-4) gamma^r(x): 60-point Gauss-Legendre
    over x = 0.6..4 plus the tails above 4 of the gamma = 1 shape."""
    nodes, weights = np.polynomial.legendre.leggauss(60)
    x = 2.3 + 1.7 * nodes
    sig = np.where(x < 1.0, float(F32(sigma_a)), float(F32(sigma_b)))
    r = np.exp(-(x - 1.0) ** 2 / (2.0 * sig * sig))
    f = np.exp(math.log(float(F32(gamma))) * r - 1.25 / x**4)
    i0 = 1.7 * np.sum(weights * f / x**5) + 0.00097418218998737152
    i2 = 1.7 * np.sum(weights * f / x**3) + 0.031199211875597637
    return i0, i2


def jonswap(w, hs, tz, gamma=3.3, sigma_a=0.07, sigma_b=0.09):
    """Ordinates at the angular frequencies w of the JONSWAP spectrum of height hs and
    zero-crossing period tz (one row per tz)."""
    i0, i2 = jonswap_normalisation(gamma, sigma_a, sigma_b)
    tz = np.asarray(tz, dtype=np.float64)[:, None]
    wp = (2.0 * math.pi / tz) * math.sqrt(i0 / i2)
    c = math.pi**2 * hs / (G * tz * tz)
    alpha = c * c * i0 / (i2 * i2)
    w = w.astype(np.float64)[None, :]
    h = w / wp
    sig = np.where(h < 1.0, float(F32(sigma_a)), float(F32(sigma_b)))
    r = np.exp(-((h - 1.0) ** 2) / (2.0 * sig * sig))
    with np.errstate(divide="ignore", over="ignore"):
        s = alpha * G * G / w**5 * np.exp(math.log(float(F32(gamma))) * r - 1.25 / h**4)
    return np.where(h < 0.1, 0.0, s).astype(F32)


def inputs(dirs, freqs, froudes, nhs, ntz, ngrid):
    """The same grids and inputs as the C++ reference, in single precision as it keeps them."""
    d = np.arange(dirs, dtype=F32)
    tw = F32(0.2) + F32(2.0) * np.arange(freqs, dtype=F32) / F32(freqs - 1)
    gw = F32(0.2) + F32(2.0) * np.arange(ngrid, dtype=F32) / F32(ngrid - 1)
    fr = np.array([0.0, 0.1] + [0.1 * k for k in range(2, froudes)], dtype=F32)[:froudes]
    f = np.arange(froudes, dtype=F32)
    # Amp(d, f, w) = (1 + 0.01 (d + f)) / (1 + w^2), as amp[f, d, k].
    amp = ((F32(1.0) + F32(0.01) * (d[None, :, None] + f[:, None, None])) /
           (F32(1.0) + tw * tw)[None, None, :]).astype(F32)
    i = np.arange(nhs)[:, None]
    j = np.arange(ntz)[None, :]
    cell_hs = (F32(0.5) * (np.arange(nhs, dtype=F32) + F32(1))).astype(F32)
    cell_tz = (F32(4.0) + F32(0.5) * np.arange(ntz, dtype=F32)).astype(F32)
    cell_p = np.exp(F32(-0.1) * ((i - 5) ** 2 + (j - 8) ** 2).astype(F32)).astype(F32)
    return dict(tw=tw, gw=gw, fr=fr, amp=amp, rad=(F32(10.0) * d * F32(0.017453292)).astype(F32),
                spec=jonswap(gw, 1.0, cell_tz), cell_hs=cell_hs, cell_tz=cell_tz, cell_p=cell_p)


def cos_power_antiderivative(n, x):
    """The antiderivative of cos^n by the reduction formula."""
    c, s = np.cos(x), np.sin(x)
    value, k = (x, 2) if n % 2 == 0 else (s, 3)
    for k in range(k, n + 1, 2):
        value = c ** (k - 1) * s / k + ((k - 1) / k) * value
    return value


def cos_spreading(nexp, rad, tol=8.7e-5):
    """Weights W[main, d] of the directions rad for every main direction among them: cos^nexp over
    the directions within 90 degrees of the main one, each direction's cell reaching half way to its
    neighbours, normalised to sum 1."""
    half_pi, two_pi = F32(1.5707964), F32(6.2831855)
    rel = rad[None, :] - rad[:, None]
    rel = np.where(rel > F32(4.712389) - F32(tol), rel - two_pi, rel)
    rel = np.where(rel < -half_pi - F32(tol), rel + two_pi, rel)
    order = np.argsort(rel, axis=1, kind="stable")
    theta = np.take_along_axis(rel, order, axis=1)
    ahead = theta < half_pi + F32(tol)
    count = ahead.sum(axis=1, keepdims=True)
    theta = np.clip(theta, -half_pi, half_pi)
    edge = np.empty_like(theta, dtype=np.float64)
    edge[:, :-1] = theta[:, :-1] + (theta[:, 1:] - theta[:, :-1]) / F32(2.0)
    index = np.arange(theta.shape[1])[None, :]
    edge = np.where(index >= count - 1, float(half_pi), edge)
    lower = np.concatenate([np.full((theta.shape[0], 1), -float(half_pi)), edge[:, :-1]], axis=1)
    part = np.abs(cos_power_antiderivative(nexp, edge) - cos_power_antiderivative(nexp, lower))
    part = np.where(ahead, part, 0.0).astype(F32)
    part /= part.sum(axis=1, keepdims=True, dtype=np.float64).astype(F32)
    weights = np.empty_like(part)
    np.put_along_axis(weights, order, part, axis=1)
    return weights


def interpolation(tw, gw):
    """The matrix that takes a function tabulated at tw to the grid gw: linear inside the table;
    the grid point just below the table takes its first value, the others below and those above
    take none."""
    i = np.clip(np.searchsorted(tw, gw, side="left") - 1, 0, len(tw) - 2)
    t = ((gw - tw[i]) / (tw[i + 1] - tw[i])).astype(F32)
    below = gw < tw[0]
    t[below] = 0.0
    keep = ~below & (gw <= tw[-1])
    if below.any():
        keep[np.nonzero(below)[0][-1]] = True
    k = np.arange(len(gw))
    matrix = np.zeros((len(tw), len(gw)), dtype=F32)
    matrix[i, k] = np.where(keep, F32(1.0) - t, F32(0.0))
    matrix[i + 1, k] += np.where(keep, t, F32(0.0))
    return matrix


def run(inp, nlev, passes):
    """The moments and the sums of Memory::Run; returns its check value."""
    tw, gw, amp, spec = inp["tw"], inp["gw"], inp["amp"], inp["spec"]
    rad, fr = inp["rad"], inp["fr"]
    cell_hs, cell_p = inp["cell_hs"], inp["cell_p"]
    nf, nd = amp.shape[:2]
    # The squared transfer function on the grid, times the trapezoid weight of each ordinate.
    a = amp.reshape(nf * nd, -1) @ interpolation(tw, gw)
    half = F32(0.5) * np.abs(np.diff(gw))
    trap = np.zeros_like(gw)
    trap[:-1] += half
    trap[1:] += half
    a2 = a * a * trap
    # Frequencies of encounter per Froude number and direction; the moments of every Tz's
    # spectrum, m0 and m2 of all of them in one product.
    c = ((fr * F32(math.sqrt(G)) / F32(G))[:, None] * np.cos(rad)[None, :]).reshape(-1, 1)
    we = gw + c * (gw * gw)
    m = np.concatenate([a2, a2 * we * we]) @ spec.T
    m0 = m[:nf * nd].reshape(nf, nd, -1)  # [froude, direction, tz]
    m2 = m[nf * nd:].reshape(nf, nd, -1)
    # Each sea state under cos^2 spreading about each main direction.
    w = cos_spreading(2, rad)
    sm0 = w @ m0                          # [froude, main direction, tz]
    sm2 = w @ m2
    sig = F32(4.0) * np.sqrt(sm0)
    with np.errstate(divide="ignore", invalid="ignore"):
        tz = np.where(sm2 > 0, F32(6.2831853) * np.sqrt(sm0 / sm2), F32(0.0))
        ampl = sig[:, :, None, :] * (cell_hs / F32(2.828427))[None, None, :, None]
        inv2 = F32(1.0) / (ampl * ampl)   # [froude, main, hs, tz]
        rate = np.where(tz[:, :, None, :] > 0, cell_p[None, None] / tz[:, :, None, :], 0.0)
    inv2 = np.where(rate > 0, inv2, F32(0.0)).reshape(*inv2.shape[:2], -1).astype(F32)
    rate = rate.reshape(*rate.shape[:2], -1)
    total = rate.sum(axis=2, dtype=np.float64)
    rate = rate.astype(F32)
    smax = sig.max(axis=2)
    # Every pass of every main direction is a row: its levels times its cells, in chunks of rows
    # of about CHUNK values.
    counts = np.asarray(passes).ravel()
    row = np.repeat(np.arange(counts.size), counts)              # froude * main + main direction
    npass = np.arange(row.size) - np.repeat(np.cumsum(counts) - counts, counts)
    top = F32(2.0) * cell_hs[-1] * smax.ravel()[row] / F32(2.828427) * (F32(1.0) + F32(0.1) * npass.astype(F32))
    frac = ((np.arange(nlev, dtype=F32) + F32(1)) / F32(nlev)).astype(F32)
    x = top[:, None] * frac[None, :]
    x *= x
    ninv2 = -inv2.reshape(counts.size, -1)
    rate = rate.reshape(counts.size, -1, 1)
    total = total.ravel()
    step = max(1, CHUNK // (nlev * ninv2.shape[1]))
    buf = np.empty((min(step, row.size), nlev, ninv2.shape[1]), dtype=F32)
    check = 0.0
    for start in range(0, row.size, step):
        rows = row[start:start + step]
        # exp(-(x/a)^2) of every level and cell; beyond e = 85 it underflows to 0 or to a
        # subnormal that no sum of these can show.
        e = buf[:rows.size]
        np.multiply(x[start:start + step, :, None], ninv2[rows][:, None, :], out=e)
        np.exp(e, out=e)
        q = np.matmul(e, rate[rows])[:, :, 0]
        check += float(np.sum(q[:, -1] / total[rows]))
    return check


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--levels", type=int, default=10)
    parser.add_argument("--repeats", type=int, default=7)
    parser.add_argument("--passes", default="",
                        help="passes per main direction, Froude number by Froude number, comma-separated "
                             "(default: 1 each); '-' reads them from stdin")
    for name, default in (("dirs", 36), ("freqs", 100), ("froudes", 2), ("hs", 20), ("tz", 20), ("grid", 1001)):
        parser.add_argument("--" + name, type=int, default=default)
    args = parser.parse_args()
    text = sys.stdin.read() if args.passes == "-" else args.passes
    values = [int(v) for v in text.replace(",", " ").split()]
    if not values:
        values = [1] * (args.froudes * args.dirs)
    if len(values) != args.froudes * args.dirs or min(values) < 1:
        parser.error(f"--passes needs {args.froudes * args.dirs} positive counts, got {len(values)}")
    passes = [values[f * args.dirs:(f + 1) * args.dirs] for f in range(args.froudes)]
    inp = inputs(args.dirs, args.freqs, args.froudes, args.hs, args.tz, args.grid)
    times, check = [], 0.0
    for _ in range(max(1, args.repeats)):
        start = time.perf_counter()
        check = run(inp, args.levels, passes)
        times.append(time.perf_counter() - start)
    print(f"numpy median_ms={statistics.median(times) * 1e3:.3f} check={check:.9g} repeats={len(times)}")


if __name__ == "__main__":
    main()
