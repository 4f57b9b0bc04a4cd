#!/usr/bin/python3
"""Checks `roundness --gauge-study --json` against an independent computation.

usage: study_check.py STUDY.csv REPORT.json TYPE ALPHA [TOLERANCE REFERENCE RESOLUTION]

The analysis of variance comes from statsmodels (ols and anova_lm, typ=2;
the design is balanced, so every type of sums of squares agrees), the tails
of F and t from SciPy. Parts and operators are random: with the interaction
in the model they are tested against it, the interaction against the
repeatability (AIAG MSA, 4th edition; Montgomery, the two-factor random
model). Prints each disagreement and exits 1 if there is one.
"""
import json
import math
import sys

import numpy as np
import pandas as pd
import scipy.stats as st
import statsmodels.formula.api as smf
from statsmodels.stats.anova import anova_lm

RELATIVE = 1e-6

csv, report, kind, alpha = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
tolerance = float(sys.argv[5]) if len(sys.argv) > 5 and sys.argv[5] else None
reference = float(sys.argv[6]) if len(sys.argv) > 6 and sys.argv[6] else None
resolution = float(sys.argv[7]) if len(sys.argv) > 7 and sys.argv[7] else None
data = pd.read_csv(csv, dtype={"part": str, "operator": str})
got = json.load(open(report))
failures = []


def same(name, ours, theirs, scale=0.0):
    """Relative agreement; `scale` is the size of the figures a zero stands among."""
    if theirs is None or (isinstance(theirs, float) and not math.isfinite(theirs)):
        if ours is not None:
            failures.append(f"{name}: {ours}, expected null")
        return
    if ours is None:
        failures.append(f"{name}: null, expected {theirs}")
        return
    if isinstance(theirs, (bool, np.bool_)):
        if ours is not bool(theirs):
            failures.append(f"{name}: {ours}, expected {bool(theirs)}")
        return
    if abs(ours - theirs) > RELATIVE * abs(theirs) + 1e-12 * scale:
        failures.append(f"{name}: {ours!r}, expected {theirs!r}")


def check_type1():
    # Differences to the first value: equal values stay exactly equal.
    values = data.sort_values("trial")["value"].to_numpy(dtype=float)
    x = values - values[0]
    n, mean, s = len(x), values[0] + x.mean(), x.std(ddof=1)
    same("n", got["n"], n)
    same("mean", got["mean"], mean)
    same("sd", got["sd"], s, 1.0)
    same("bias", got["bias"], mean - reference, abs(mean))
    if s > 0:
        test = st.ttest_1samp(x, reference - values[0])
        same("t", got["t"], test.statistic)
        same("p_value", got["p_value"], test.pvalue)
        same("cg", got["cg"], 0.2 * tolerance / (6 * s))
        same("cgk", got["cgk"], (0.1 * tolerance - abs(mean - reference)) / (3 * s))
    else:
        for key in ("t", "p_value", "cg", "cgk"):
            same(key, got[key], None)
    same("resolution_percent", got["resolution_percent"], 100 * resolution / tolerance if resolution else None)


def components(ms_part, ms_op, ms_int, ms_e, p, o, r, pooled):
    var = {"repeatability": ms_e}
    if kind == 3:
        var.update(reproducibility=None, operator=None, interaction=None)
        var["part"] = max(0.0, (ms_part - ms_e) / r)
    else:
        against = ms_e if pooled else ms_int
        var["operator"] = max(0.0, (ms_op - against) / (p * r))
        var["interaction"] = 0.0 if pooled else max(0.0, (ms_int - ms_e) / r)
        var["part"] = max(0.0, (ms_part - against) / (o * r))
        var["reproducibility"] = var["operator"] + var["interaction"]
    var["grr"] = ms_e + (var["reproducibility"] or 0.0)
    var["total"] = var["grr"] + var["part"]
    return var


def check_grr():
    # A shift changes no sum of squares and keeps float64 away from 14.9-sized offsets.
    frame = data.assign(y=data["value"] - data["value"].iloc[0])
    p, o = frame["part"].nunique(), frame["operator"].nunique()
    r = len(frame) // (p * o)
    same("parts", got["parts"], p)
    same("operators", got["operators"], o)
    same("trials", got["trials"], r)
    total_ss = ((frame["y"] - frame["y"].mean()) ** 2).sum()
    rows = {}
    ms_op = ms_int = None
    if kind == 3:
        table = anova_lm(smf.ols("y ~ C(part)", data=frame).fit(), typ=2)
        rows["part"] = table.loc["C(part)"]
        rows["repeatability"] = table.loc["Residual"]
        pooled = None
        ms_e = rows["repeatability"]["sum_sq"] / rows["repeatability"]["df"]
    else:
        full = anova_lm(smf.ols("y ~ C(part) * C(operator)", data=frame).fit(), typ=2)
        ss_int, df_int = full.loc["C(part):C(operator)", ["sum_sq", "df"]]
        ss_e, df_e = full.loc["Residual", ["sum_sq", "df"]]
        ms_int, ms_e = ss_int / df_int, ss_e / df_e
        p_int = st.f.sf(ms_int / ms_e, df_int, df_e) if ms_e > 0 else None
        pooled = p_int > alpha if p_int is not None else not ms_int > 0
        if pooled:
            # Without the interaction statsmodels tests against the pooled error itself.
            reduced = anova_lm(smf.ols("y ~ C(part) + C(operator)", data=frame).fit(), typ=2)
            rows["part"] = reduced.loc["C(part)"]
            rows["operator"] = reduced.loc["C(operator)"]
            rows["repeatability"] = reduced.loc["Residual"]
            ms_e = rows["repeatability"]["sum_sq"] / rows["repeatability"]["df"]
        else:
            for key, name in (("part", "C(part)"), ("operator", "C(operator)")):
                row = full.loc[name].copy()
                ms = row["sum_sq"] / row["df"]
                row["F"] = ms / ms_int
                row["PR(>F)"] = st.f.sf(row["F"], row["df"], df_int)
                rows[key] = row
            rows["part*operator"] = full.loc["C(part):C(operator)"]
            rows["repeatability"] = full.loc["Residual"]
        ms_op = rows["operator"]["sum_sq"] / rows["operator"]["df"]
    same("interaction_pooled", got["interaction_pooled"], pooled)
    sources = [row["source"] for row in got["anova"]]
    expected = list(rows) + ["total"]
    if sources != expected:
        failures.append(f"anova sources {sources}, expected {expected}")
        return
    for row in got["anova"]:
        if row["source"] == "total":
            same("total df", row["df"], len(frame) - 1)
            same("total ss", row["ss"], total_ss)
            continue
        theirs = rows[row["source"]]
        name = row["source"]
        same(name + " df", row["df"], theirs["df"])
        same(name + " ss", row["ss"], theirs["sum_sq"], total_ss)
        same(name + " ms", row["ms"], theirs["sum_sq"] / theirs["df"], total_ss)
        if name != "repeatability":
            same(name + " f", row["f"], theirs["F"], 1.0)
            same(name + " p", row["p"], theirs["PR(>F)"], 1.0)
    ms_part = rows["part"]["sum_sq"] / rows["part"]["df"]
    var = components(ms_part, ms_op, ms_int, ms_e, p, o, r, pooled)
    for key, value in var.items():
        same("variance " + key, got["variance"][key], value, var["total"])
        share = 100 * math.sqrt(value / var["total"]) if value is not None and var["total"] > 0 else None
        same("percent_study " + key, got["percent_study"][key], share, 100)
        tol = 600 * math.sqrt(value) / tolerance if value is not None and tolerance else None
        same("percent_tolerance " + key, got["percent_tolerance"][key], tol, 100)
    ndc = math.floor(1.41 * math.sqrt(var["part"] / var["grr"])) if var["grr"] > 0 else None
    same("ndc", got["ndc"], ndc)


check_type1() if kind == 1 else check_grr()
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
