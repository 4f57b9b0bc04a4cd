"""Checks the roundness figures of `roundness --process-report --json`
against SciPy: the Weibull fit (location 0), the quantile Ppk, and the
normal-theory Ppu and Cpu.

    weibull_check.py REPORT.json VALUES.txt U

VALUES.txt holds the stage's roundness values in mm, one a line, in part
order; U is the tolerance in mm. Prints each figure with SciPy's and their
relative difference; exits 1 when one differs by more than 1e-4."""
import json
import sys

import numpy as np
from scipy.optimize import fmin
from scipy.stats import weibull_min

TOLERANCE = 1e-4

report = json.load(open(sys.argv[1]))
values = np.array([float(line) for line in open(sys.argv[2]) if line.strip()])
upper = float(sys.argv[3])
r = report["roundness"]

# The program's documented treatment: a roundness of 0 (below the gauge's
# 0.00005 mm resolution) enters the fit as 0.000025 mm; ties stay as they are.
fitted = np.where(values == 0, 0.000025, values)
shape, _, scale = weibull_min.fit(fitted, floc=0)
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
if r["stable"] is not False:
    figures.append(("cpu", (upper - values.mean()) / (3 * sigma_within)))
elif r["cpu"] is not None:
    print(f"cpu ours {r['cpu']!r} for a stage not stable")
    failed_cpu = True
failed = r["n"] != len(values) or "failed_cpu" in globals()
print(f"n ours {r['n']} values {len(values)} zeros {int(np.sum(values == 0))}")
for name, theirs in figures:
    ours = r[name]
    relative = abs(ours - theirs) / abs(theirs) if ours is not None else float("inf")
    print(f"{name} ours {ours!r} scipy {theirs!r} relative {relative:.2e}")
    failed = failed or not relative <= TOLERANCE

# For the record: SciPy's default optimizer stops at about 1e-5; held to
# tighter tolerances it shows how close the two maxima really are.
def tight(func, x0, args=(), disp=0):
    return fmin(func, x0, args=args, disp=0, xtol=1e-12, ftol=1e-14, maxiter=20000, maxfun=40000)


tight_shape, _, tight_scale = weibull_min.fit(fitted, floc=0, optimizer=tight)
t50 = weibull_min.ppf(0.5, tight_shape, 0, tight_scale)
tight_ppk = (upper - t50) / (weibull_min.ppf(0.99865, tight_shape, 0, tight_scale) - t50)
print(f"with a tight optimizer: shape relative {abs(r['weibull_shape'] - tight_shape) / tight_shape:.2e}, "
      f"scale relative {abs(r['weibull_scale'] - tight_scale) / tight_scale:.2e}, "
      f"ppk relative {abs(r['ppk'] - tight_ppk) / tight_ppk:.2e}")
sys.exit(1 if failed else 0)
