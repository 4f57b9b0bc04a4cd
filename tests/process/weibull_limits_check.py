"""Checks the roundness control limits of `roundness --process-report --json`
against SciPy: the Weibull fit (location 0, values below the gauge's step
left-censored there) of the stage's first 25 parts, the centre line at its
median, and the upper control limit and zone lines as prediction bounds.

    weibull_limits_check.py REPORT.json VALUES.txt

A prediction bound L for the tail t is right when a future part, drawn from
the fitted distribution, lies above the bound computed the same way from a
base drawn from it with probability t on average over the bases. SciPy
checks this with a parametric bootstrap of its own (numpy's generator,
weibull_min.fit): the program's bound is the fitted distribution's quantile
of probability p = F(L); each resample's fit gives its own quantile of p,
and the mean fraction of the fitted distribution above those is compared
with t within the two bootstraps' Monte Carlo error. The plain quantile is
checked the same way and must miss (it is the fault the bounds mend).
Exits 1 when a figure differs."""
import json
import sys

import numpy as np
from scipy.optimize import brentq, minimize
from scipy.stats import weibull_min

STEP = 0.00005
BASE = 25
RESAMPLES = 1000
TAILS = [("ucl", 0.00135), ("r2_line", 0.02275), ("r3_line", 0.15866)]
MONTE_CARLO = 0.35  # relative: both bootstraps' error, about three of their standard errors

report = json.load(open(sys.argv[1]))
values = np.array([float(line) for line in open(sys.argv[2]) if line.strip()])
r = report["roundness"]
base = values[:BASE]


def quick_fit(x):
    """The uncensored maximum-likelihood equations (Cohen 1965) by brentq: SciPy's
    general fit takes too long for a thousand resamples."""
    logs = np.log(x / x.max())

    def score(k):
        w = np.exp(k * logs)
        return np.sum(w * logs) / np.sum(w) - 1 / k - np.mean(logs)

    k = brentq(score, 0.01, 200, xtol=1e-14)
    return k, x.max() * np.mean(np.exp(k * logs)) ** (1 / k)


def fit(sample, general=False):
    observed = sample[sample >= STEP * (1 - 1e-9)]
    censored = len(sample) - len(observed)
    if censored == 0 and not general:
        return quick_fit(observed)
    if censored == 0:
        k0, _, s0 = weibull_min.fit(observed, floc=0)
        return k0, s0
    logs = np.log(observed)

    def minus_log_likelihood(theta):
        k, scale = np.exp(theta)
        z = observed / scale
        return -(np.sum(np.log(k / scale) + (k - 1) * (logs - np.log(scale)) - z**k) +
                 censored * np.log(-np.expm1(-(STEP / scale)**k)))

    best = minimize(minus_log_likelihood, np.log(quick_fit(observed)), method="Nelder-Mead",
                    options={"xatol": 1e-10, "fatol": 1e-12, "maxiter": 20000, "maxfev": 40000})
    return tuple(np.exp(best.x))


failed = r["limits_method"] != "weibull-quantile" or r["limits_from"] != BASE or r["lcl"] is not None
k, scale = fit(base, general=True)
median = weibull_min.ppf(0.5, k, 0, scale)
relative = abs(r["cl"] - median) / median
print(f"limits_method {r['limits_method']}, centre line ours {r['cl']!r} scipy median {median!r} "
      f"relative {relative:.2e}")
failed = failed or not relative <= 1e-4

random = np.random.default_rng(20261215)
fits = []
for drawn in weibull_min.rvs(k, 0, scale, size=(RESAMPLES, BASE), random_state=random):
    drawn = np.where(drawn < STEP, 0.0, drawn)
    if np.sum(drawn >= STEP) >= 5:
        fits.append(fit(drawn))
fits = np.array(fits)


def expected_exceedance(p):
    """The mean fraction of the fitted distribution above each resample's quantile of p."""
    q = weibull_min.ppf(p, fits[:, 0], 0, fits[:, 1])
    return float(np.mean(weibull_min.sf(q, k, 0, scale)))


for key, tail in TAILS:
    p = weibull_min.cdf(r[key], k, 0, scale)
    e = expected_exceedance(p)
    plain = expected_exceedance(1 - tail)
    ok = abs(e / tail - 1) <= MONTE_CARLO
    print(f"{key}: ours {r[key]!r} (p {p:.6f}); parts above it on average {e:.5f}, nominal {tail}; "
          f"the plain quantile's {plain:.5f}")
    failed = failed or not ok
# The plain 99.865 % quantile of a 25-part fit lets through several times the nominal tail.
plain_ucl = expected_exceedance(1 - 0.00135)
failed = failed or not plain_ucl > 2 * 0.00135
sys.exit(1 if failed else 0)
