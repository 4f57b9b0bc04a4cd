"""Checks the roundness figures of `roundness --process-report --json`
against SciPy: the Weibull fit (location 0), the quantile Ppk, and the
normal-theory Ppu and Cpu. Values below the gauge's step (0.00005 mm) are
left-censored there: their likelihood is SciPy's weibull_min.cdf at the step,
and the censored likelihood is maximised by scipy.optimize.

    weibull_check.py REPORT.json VALUES.txt U

VALUES.txt holds the stage's roundness values in mm, one a line, in part
order; U is the tolerance in mm. Prints each figure with SciPy's and their
relative difference; exits 1 when one differs by more than 1e-4."""
import json
import sys

import numpy as np
from scipy.optimize import fmin, minimize
from scipy.stats import weibull_min

TOLERANCE = 1e-4

report = json.load(open(sys.argv[1]))
values = np.array([float(line) for line in open(sys.argv[2]) if line.strip()])
upper = float(sys.argv[3])
r = report["roundness"]

STEP = 0.00005
MINIMUM_OBSERVED = 5
observed = values[values >= STEP * (1 - 1e-9)]
censored = int(np.sum(values < STEP * (1 - 1e-9)))


def censored_fit(xtol=1e-10, ftol=1e-12):
    """Maximum likelihood with the values below the step left-censored at it."""

    def minus_log_likelihood(theta):
        k, scale = np.exp(theta)
        return -(np.sum(weibull_min.logpdf(observed, k, 0, scale)) +
                 censored * weibull_min.logcdf(STEP, k, 0, scale))

    # From an exponential through the values' mean; the simplex finds its way in logs.
    best = minimize(minus_log_likelihood, np.log([1.0, np.mean(values) + STEP]), method="Nelder-Mead",
                    options={"xatol": xtol, "fatol": ftol, "maxiter": 40000, "maxfev": 80000})
    # Restarted from the first optimum, so a simplex that collapsed early is not taken.
    best = minimize(minus_log_likelihood, best.x, method="Nelder-Mead",
                    options={"xatol": xtol, "fatol": ftol, "maxiter": 40000, "maxfev": 80000})
    return tuple(np.exp(best.x))


print(f"n ours {r['n']} values {len(values)} censored {censored} observed {len(observed)}")
if len(observed) < MINIMUM_OBSERVED:
    # No fit: every Weibull figure is absent and a note says why.
    absent = all(r[key] is None for key in ("weibull_shape", "weibull_scale", "ppk"))
    noted = any("no Weibull fit" in note for note in r["notes"])
    print(f"no fit expected: figures absent {absent}, note {noted}")
    sys.exit(0 if absent and noted and r["n"] == len(values) else 1)

shape, scale = censored_fit() if censored else weibull_min.fit(values, floc=0)[::2]
x50 = weibull_min.ppf(0.5, shape, 0, scale)
x99865 = weibull_min.ppf(0.99865, shape, 0, scale)
sd = np.std(values, ddof=1)
# σ within over the whole stage; cpu is withheld from a stage found not
# stable (figures_check.py checks that finding).
sigma_within = np.mean(np.abs(np.diff(values))) / 1.128

figures = [
    ("weibull_shape", shape),
    ("weibull_scale", scale),
    ("ppk", (upper - x50) / (x99865 - x50)),
    ("ppu_normal", (upper - values.mean()) / (3 * sd)),
]
failed = r["n"] != len(values) or (r["censored"] or 0) != censored
if r["stable"] is not False:
    figures.append(("cpu", (upper - values.mean()) / (3 * sigma_within)))
elif r["cpu"] is not None:
    print(f"cpu ours {r['cpu']!r} for a stage not stable")
    failed = True
for name, theirs in figures:
    ours = r[name]
    relative = abs(ours - theirs) / abs(theirs) if ours is not None else float("inf")
    print(f"{name} ours {ours!r} scipy {theirs!r} relative {relative:.2e}")
    failed = failed or not relative <= TOLERANCE

# For the record: SciPy's default optimizer stops at about 1e-5; held to
# tighter tolerances it shows how close the two maxima really are.
def tight(func, x0, args=(), disp=0):
    return fmin(func, x0, args=args, disp=0, xtol=1e-12, ftol=1e-14, maxiter=20000, maxfun=40000)


if not censored:
    tight_shape, _, tight_scale = weibull_min.fit(values, floc=0, optimizer=tight)
    t50 = weibull_min.ppf(0.5, tight_shape, 0, tight_scale)
    tight_ppk = (upper - t50) / (weibull_min.ppf(0.99865, tight_shape, 0, tight_scale) - t50)
    print(f"with a tight optimizer: shape relative {abs(r['weibull_shape'] - tight_shape) / tight_shape:.2e}, "
          f"scale relative {abs(r['weibull_scale'] - tight_scale) / tight_scale:.2e}, "
          f"ppk relative {abs(r['ppk'] - tight_ppk) / tight_ppk:.2e}")
sys.exit(1 if failed else 0)
