"""Checks the figures of `roundness --process-report --json` that rest on
the charts and the normal theory against an independent computation with
NumPy and SciPy: σ within over the stage and over the base, the limits'
status, the R1 and MR signals, the stability test, the capability indices
and their 95 % confidence intervals, and the Weibull Ppk's bootstrap
interval within its Monte Carlo error; for the roundness, the mean diameter
and each part's largest and smallest two-point diameter (taken here from the
columns d01 ... d30 of parts.csv beside VALUES.txt), with the parts out of
tolerance and the fraction the fitted distribution puts there.

    figures_check.py REPORT.json VALUES.txt

VALUES.txt holds a line "tolerance U lower L upper H" (mm, or "-" for a
limit not set) and then "part roundness diameter" (mm) a line, in part
order. Prints each figure with the reference's; exits 1 when one differs by
more than 1e-4 relative (the bootstrap: by more than four of its standard
errors)."""
import csv
import json
import os
import sys

import numpy as np
from scipy.optimize import brentq, minimize
from scipy.stats import binomtest, chi2, norm, weibull_min

TOLERANCE = 1e-4
BASE = 25
STEP = {"roundness": 0.00005, "diameter": 0.0001, "diameter_max": 0.0001, "diameter_min": 0.0001}
DECIMAL = {"roundness": 1e-5, "diameter": 1e-7, "diameter_max": 1e-4, "diameter_min": 1e-4}
# The chance rates the program documents: R1 for normal limits and for the
# roundness's Weibull-quantile ones, MR for both.
R1_RATE = {"normal": 0.0027, "weibull-quantile": 0.0014}
MR_RATE = 0.01787
failed = False


def compare(name, ours, theirs, tolerance=TOLERANCE):
    global failed
    if theirs is None or ours is None:
        ok = ours is None and theirs is None
        print(f"{name} ours {ours!r} reference {theirs!r} {'ok' if ok else 'DIFFERS'}")
    else:
        relative = abs(ours - theirs) / max(abs(theirs), 1e-300)
        ok = relative <= tolerance
        print(f"{name} ours {ours!r} reference {theirs!r} relative {relative:.2e}")
    failed = failed or not ok


def same(name, ours, theirs):
    global failed
    print(f"{name} ours {ours!r} reference {theirs!r}")
    failed = failed or ours != theirs


def bissell(index, n):
    half = norm.ppf(0.975) * np.sqrt(1 / (9 * n) + index**2 / (2 * (n - 1)))
    return [index - half, index + half]


def spread_interval(index, n):
    return [index * np.sqrt(chi2.ppf(0.025, n - 1) / (n - 1)), index * np.sqrt(chi2.ppf(0.975, n - 1) / (n - 1))]


def weibull_fit(values, counts, censored=0):
    """Maximum likelihood, location 0, by the root of the profile score; with
    `censored` values left-censored at the gauge's step, by a simplex on the
    censored likelihood from that root."""
    logs = np.log(values)
    weight = counts.sum()
    mean_log = (counts * logs).sum() / weight
    scaled = logs - logs.max()

    def score(k):
        p = counts * np.exp(k * scaled)
        return (p * logs).sum() / p.sum() - 1 / k - mean_log

    if len(values) > 1:
        shape = brentq(score, 1e-3, 1e4, xtol=1e-14, rtol=1e-14)
        scale = ((counts * values**shape).sum() / weight) ** (1 / shape)
    else:  # all alike above the step: only the censored ones give a maximum
        shape, scale = 1.0, values[0]
    if not censored:
        return shape, scale
    step = STEP["roundness"]

    # The Weibull's log density and log distribution written out: the same
    # figures as weibull_min.logpdf and .logcdf (checked once below) at a
    # twentieth of the time, which the bootstrap's thousands of fits need.
    log_values = np.log(values)

    def minus_log_likelihood(theta):
        log_k, log_lam = theta
        k = np.exp(log_k)
        z = np.exp(k * (log_values - log_lam))
        log_pdf = log_k - log_lam + (k - 1) * (log_values - log_lam) - z
        log_cdf = np.log(-np.expm1(-np.exp(k * (np.log(step) - log_lam))))
        return -((counts * log_pdf).sum() + censored * log_cdf)

    best = np.log([shape, scale])
    for _ in range(2):  # restarted, so a simplex that collapsed early is not taken
        best = minimize(minus_log_likelihood, best, method="Nelder-Mead",
                        options={"xatol": 1e-10, "fatol": 1e-12, "maxiter": 40000, "maxfev": 80000}).x
    k, lam = np.exp(best)
    scipy_form = -((counts * weibull_min.logpdf(values, k, 0, lam)).sum() + censored * weibull_min.logcdf(step, k, 0, lam))
    assert np.isclose(minus_log_likelihood(best), scipy_form, rtol=1e-12, atol=0), "the written-out likelihood differs"
    return k, lam


def quantile_ppk(shape, scale, upper):
    x50 = scale * np.log(2) ** (1 / shape)
    x99865 = scale * (-np.log1p(-0.99865)) ** (1 / shape)
    return (upper - x50) / (x99865 - x50)


def fit_counts(steps):
    """Values in gauge steps: those above 0 in mm with their counts, and how
    many are 0 (below the step: left-censored there, as the program fits them)."""
    values, counts = np.unique(steps[steps > 0], return_counts=True)
    return values * STEP["roundness"], counts.astype(float), int(np.sum(steps <= 0))


report = json.load(open(sys.argv[1]))
lines = [line.split() for line in open(sys.argv[2]) if line.strip()]
head = lines[0]
limit = {head[i]: (None if head[i + 1] == "-" else float(head[i + 1])) for i in range(0, len(head), 2)}
data = np.array([[float(x) for x in line] for line in lines[1:]])
parts = data[:, 0].astype(int)
# Each part's two-point diameters as the station wrote them (one revision a part here).
with open(os.path.join(os.path.dirname(sys.argv[2]), "parts.csv"), newline="") as parts_file:
    rows = {int(r["part"]): [float(r[f"d{i:02d}"]) for i in range(1, 31)] for r in csv.DictReader(parts_file)}
columns = {"roundness": data[:, 1], "diameter": data[:, 2],
           "diameter_max": np.array([max(rows[p]) for p in parts]),
           "diameter_min": np.array([min(rows[p]) for p in parts])}
# The limits each is judged against: the largest diameter against the
# largest size alone, the smallest against the smallest.
bounds = {"roundness": (None, limit["tolerance"]), "diameter": (limit["lower"], limit["upper"]),
          "diameter_max": (None, limit["upper"]), "diameter_min": (limit["lower"], None)}

for key, x in columns.items():
    f = report[key]
    n = len(x)
    ranges = np.abs(np.diff(x))
    base = min(n, BASE)
    base_mr = ranges[: base - 1].mean()
    status = "none" if n < 10 or base_mr < STEP[key] - 1e-12 else ("preliminary" if n < BASE else "frozen")
    print(f"-- {key}: {n} parts")
    method = f["limits_method"]
    cl = x[:base].mean()
    ucl, lcl = cl + 2.660 * base_mr, cl - 2.660 * base_mr
    if method == "weibull-quantile":
        # The roundness's calibrated Weibull quantile: weibull_limits_check.py
        # checks it against SciPy; here the rules and the test are checked.
        ucl, lcl = f["ucl"], None
    elif status != "none":
        compare(f"{key} ucl", f["ucl"], ucl)
    if status == "frozen":
        # Base points beyond the base's own limits leave the limits to review.
        beyond = [i for i in range(BASE) if x[i] > ucl or (key != "roundness" and x[i] < lcl)]
        if beyond or np.any(ranges[: BASE - 1] > 3.267 * base_mr):
            status = "review"
    same(f"{key} limits_status", f["limits_status"], status)
    compare(f"{key} sigma_within", f["sigma_within"], ranges.mean() / 1.128)
    compare(f"{key} base_sigma_within", f["base_sigma_within"], base_mr / 1.128 if status != "none" else None)
    stable = None
    if status in ("frozen", "review"):
        after = np.arange(BASE, n)
        r1 = [int(parts[i]) for i in after if x[i] > ucl or (key != "roundness" and x[i] < lcl)]
        mr = [int(parts[i]) for i in after if ranges[i - 1] > 3.267 * base_mr]
        same(f"{key} R1 parts", [s["part"] for s in f["signals"] if s["rule"] == "R1"], r1)
        same(f"{key} MR parts", [s["part"] for s in f["signals"] if s["rule"] == "MR"], mr)
        p_r1 = binomtest(len(r1), len(after), R1_RATE[method], alternative="greater").pvalue
        p_mr = binomtest(len(mr), len(after), MR_RATE, alternative="greater").pvalue
        stable = bool(p_r1 >= 0.01 and p_mr >= 0.01)
        compare(f"{key} r1_p", f["stability"]["r1_p"], p_r1)
        compare(f"{key} mr_p", f["stability"]["mr_p"], p_mr)
    else:
        same(f"{key} signals", f["signals"], [])
    same(f"{key} stable", f["stable"], stable)
    lo, hi = bounds[key]
    # Beyond a limit, a value on it within; compared in whole units of the
    # records' last decimal (the mean diameter's 7), free of float noise.
    unit = DECIMAL[key]
    out = int(np.sum([(hi is not None and round(v / unit) > round(hi / unit))
                      or (lo is not None and round(v / unit) < round(lo / unit)) for v in x]))
    same(f"{key} observed_out", f["observed_out"], out)
    compare(f"{key} observed_ppm", f["observed_ppm"], 1e6 * out / n)
    if n < 30:
        same(f"{key} expected_ppm", f["expected_ppm"], None)
        continue
    mean, s, within = x.mean(), x.std(ddof=1), ranges.mean() / 1.128
    cp_given = stable is not False
    if key == "roundness":
        u = limit["tolerance"]
        figures = {"ppu_normal": ((u - mean) / (3 * s), bissell)}
        figures["cpu"] = ((u - mean) / (3 * within), bissell) if cp_given else (None, None)
    else:
        # Two-sided for the mean diameter, one-sided for the largest and smallest.
        nearest = min(d for d in ((hi - mean) if hi is not None else None,
                                  (mean - lo) if lo is not None else None) if d is not None)
        both = lo is not None and hi is not None
        figures = {
            "cp": ((hi - lo) / (6 * within), spread_interval) if cp_given and both else (None, None),
            "cpk": (nearest / (3 * within), bissell) if cp_given else (None, None),
            "pp": ((hi - lo) / (6 * s), spread_interval) if both else (None, None),
            "ppk": (nearest / (3 * s), bissell),
        }
        expected = (norm.sf(hi, mean, s) if hi is not None else 0) + (norm.cdf(lo, mean, s) if lo is not None else 0)
        compare(f"{key} expected_ppm", f["expected_ppm"], 1e6 * expected)
    for name, (value, interval) in figures.items():
        compare(f"{key} {name}", f[name], value)
        theirs = interval(value, n) if value is not None else [None, None]
        ours = f[f"{name}_ci"] or [None, None]
        compare(f"{key} {name}_ci low", ours[0], theirs[0])
        compare(f"{key} {name}_ci high", ours[1], theirs[1])

    if key == "roundness":
        # The quantile Ppk's parametric bootstrap, with a generator of its own.
        u = limit["tolerance"]
        steps = np.rint(x / STEP["roundness"]).astype(int)
        shape, scale = weibull_fit(*fit_counts(steps))
        compare("roundness ppk", f["ppk"], quantile_ppk(shape, scale, u))
        compare("roundness expected_ppm", f["expected_ppm"], 1e6 * weibull_min.sf(u, shape, 0, scale))
        rng = np.random.default_rng(7)
        resamples = 1500
        ppks = []
        for _ in range(resamples):
            drawn = np.rint(scale * rng.weibull(shape, n) / STEP["roundness"]).astype(int)
            drawn_fit = fit_counts(drawn)
            # No fit, as the program's: fewer than 5 values at or above the
            # step, or all of them alike with none censored.
            if drawn_fit[1].sum() < 5 or (len(drawn_fit[0]) < 2 and not drawn_fit[2]):
                continue
            ppks.append(quantile_ppk(*weibull_fit(*drawn_fit), u))
        ppks = np.sort(ppks)
        for side, p in (("low", 0.025), ("high", 0.975)):
            theirs = np.quantile(ppks, p)
            # The standard error of a sample quantile, sqrt(p(1-p)/B) / density,
            # for the program's 1000 resamples and these.
            density = 0.02 / (np.quantile(ppks, p + 0.01) - np.quantile(ppks, p - 0.01))
            error = np.sqrt(p * (1 - p)) / density * np.sqrt(1 / 1000 + 1 / resamples)
            ours = f["ppk_ci"][0 if side == "low" else 1]
            ok = abs(ours - theirs) <= 4 * error
            print(f"roundness ppk_ci {side} ours {ours!r} reference {theirs!r} standard error {error:.4f} "
                  f"{'ok' if ok else 'DIFFERS'}")
            failed = failed or not ok
sys.exit(1 if failed else 0)
