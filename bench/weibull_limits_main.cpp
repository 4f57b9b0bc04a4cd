// False alarms of the individuals chart on a stable process: simulated stages
// whose limits come from each stage's own first 25 parts, the rules run at the
// parts after them. Roundness drawn from a Weibull distribution (shapes 1.5,
// 2, 3) on the gauge's step of 0.00005 mm, charted with the calibrated
// Weibull-quantile limits, with the fit's plain quantiles and with normal
// limits; beside it a normal characteristic with normal limits.
//
//   bench_weibull_limits [STAGES]     (1,000 by default; 200 parts a stage)
//
// Figures only; never fails on a figure.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ChartLimits.h"
#include "RunRules.h"
#include "WeibullFit.h"
#include "WeibullLimits.h"

namespace {

constexpr int kParts = 200;
constexpr long double kStepUnits = 5;  // the gauge's step in units of 0.00001 mm
constexpr long double kScaleUnits = 200;

struct Rates {
    long parts = 0, r1 = 0, any = 0, stagesWithout = 0;
};

void Count(const std::vector<long double> &v, const std::optional<ChartLimits> &limits, bool upperOnly, Rates &r) {
    if (!limits) {
        ++r.stagesWithout;
        return;
    }
    for (std::size_t i = static_cast<std::size_t>(limits->n); i < v.size(); ++i) {
        const std::vector<RunRules::Hit> hits = RunRules::At(v, i, *limits, upperOnly);
        ++r.parts;
        if (!hits.empty()) ++r.any;
        for (const RunRules::Hit &h : hits)
            if (h.rule == 1) ++r.r1;
    }
}

// The chart with the fit's own quantiles, not allowing for its estimation error.
std::optional<ChartLimits> Plain(const std::vector<long double> &v) {
    std::optional<ChartLimits> l = ChartLimits::From(v, true);
    const std::vector<long double> base(v.begin(), v.begin() + ChartLimits::kFrozenParts);
    const std::optional<WeibullLimits> w = WeibullLimits::From(base, kStepUnits, false);
    if (!l || !w) return std::nullopt;
    l->method = ChartLimits::Method::WeibullQuantile;
    l->cl = w->median;
    l->ucl = w->ucl;
    l->upperTwo = w->upperTwo;
    l->upperOne = w->upperOne;
    l->hasLcl = false;
    return l;
}

std::string Percent(long count, long parts) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f %%", parts ? 100.0 * static_cast<double>(count) / parts : 0.0);
    return text;
}

void Row(const std::string &name, const Rates &r) {
    std::printf("| %-44s | %9s | %9s | %7ld | %6ld |\n", name.c_str(), Percent(r.r1, r.parts).c_str(),
                Percent(r.any, r.parts).c_str(), r.parts, r.stagesWithout);
}

}  // namespace

int main(int argc, char **argv) {
    const int stages = argc > 1 ? std::atoi(argv[1]) : 1000;
    const auto start = std::chrono::steady_clock::now();
    std::printf(
        "False alarms per part on stable processes: %d stages of %d parts, limits from each stage's first "
        "%d (goal for roundness with its limits: R1 at most 0.27 %%; nominal 0.135 %%)\n\n",
        stages, kParts, ChartLimits::kFrozenParts);
    std::printf("| %-44s | %9s | %9s | %7s | %6s |\n", "process, limits", "R1", "any rule", "parts", "no fit");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(9, '-').c_str(), std::string(8, '-').c_str());
    for (const double shape : {1.5, 2.0, 3.0}) {
        std::mt19937_64 random(static_cast<unsigned long long>(shape * 1000));
        std::weibull_distribution<double> roundness(shape, static_cast<double>(kScaleUnits));
        Rates quantile, plain, normal;
        for (int s = 0; s < stages; ++s) {
            std::vector<long double> v(kParts);
            // On the gauge's step, as the records hold it.
            for (long double &x : v) x = kStepUnits * std::round(roundness(random) / static_cast<double>(kStepUnits));
            Count(v, ChartLimits::From(v, true, ChartLimits::Method::WeibullQuantile, kStepUnits), true, quantile);
            Count(v, Plain(v), true, plain);
            Count(v, ChartLimits::From(v, true), true, normal);
        }
        char name[64];
        std::snprintf(name, sizeof name, "Weibull shape %.1f", shape);
        Row(std::string(name) + ", Weibull quantiles (calibrated)", quantile);
        Row(std::string(name) + ", plain fitted quantiles", plain);
        Row(std::string(name) + ", normal limits", normal);
    }
    {
        std::mt19937_64 random(7);
        std::normal_distribution<double> diameter(149000, 20);
        Rates normal;
        for (int s = 0; s < stages; ++s) {
            std::vector<long double> v(kParts);
            for (long double &x : v) x = std::round(diameter(random));
            Count(v, ChartLimits::From(v, false), false, normal);
        }
        Row("normal process, normal limits (two-sided)", normal);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double load = -1;
    std::ifstream("/proc/loadavg") >> load;
    std::printf("\n%.1f s (%d calibrated fits of %d resamples each); load average %.2f\n", seconds, 3 * stages,
                WeibullLimits::kResamples, load);
    return 0;
}
