"""How often an in-control normal process fires R1 and MR against
individuals and moving-range limits found from a base of its first 25 parts
(x̄ ± 2.660 MR̄, MR above 3.267 MR̄), as the process view finds them. The
rates are what the stability test counts signals against.

    normal_rates.py [STAGES] [PARTS]

Prints the rates per part after the base, with their standard errors."""
import sys

import numpy as np

stages = int(sys.argv[1]) if len(sys.argv) > 1 else 50000
parts = int(sys.argv[2]) if len(sys.argv) > 2 else 225
base = 25
rng = np.random.default_rng(20261215)
r1 = mr = upper = tested = 0
for chunk in range(0, stages, 1000):
    x = rng.standard_normal((min(1000, stages - chunk), parts))
    ranges = np.abs(np.diff(x, axis=1))
    mr_bar = ranges[:, : base - 1].mean(axis=1, keepdims=True)
    cl = x[:, :base].mean(axis=1, keepdims=True)
    after = x[:, base:]
    r1 += np.sum(np.abs(after - cl) > 2.660 * mr_bar)
    upper += np.sum(after - cl > 2.660 * mr_bar)
    mr += np.sum(ranges[:, base - 1 :] > 3.267 * mr_bar)
    tested += after.size
for name, count in (("R1 (both sides)", r1), ("R1 (upper side)", upper), ("MR", mr)):
    rate = count / tested
    print(f"{name}: {rate:.5f} per part ({count} of {tested}, standard error {np.sqrt(rate * (1 - rate) / tested):.5f})")
