#include "RunRules.h"

#include <algorithm>

namespace {

constexpr int kR2Window = 3, kR2Count = 2;
constexpr int kR3Window = 5, kR3Count = 4;
constexpr int kR4Run = 8;
constexpr int kR5Run = 6;

// How many of the `window` points ending at i pass `beyond` (of those there
// are, at the start of a stage).
template <class Beyond>
int CountBack(const std::vector<long double> &v, std::size_t i, int window, Beyond beyond) {
    if (i + 1 < static_cast<std::size_t>(window)) window = static_cast<int>(i + 1);
    int count = 0;
    for (int k = 0; k < window; ++k)
        if (beyond(v[i - k])) ++count;
    return count;
}

}  // namespace

std::vector<RunRules::Hit> RunRules::At(const std::vector<long double> &v, std::size_t i, const ChartLimits &limits,
                                        bool upperOnly) {
    std::vector<Hit> hits;
    const long double x = v[i], cl = limits.cl, s = limits.sigmaWithin;
    for (const bool up : {true, false}) {
        if (!up && upperOnly) break;
        // "beyond d σ on this side"
        auto beyond = [&](long double d) {
            return [=](long double y) { return up ? y > cl + d * s : y < cl - d * s; };
        };
        if (up ? x > limits.ucl : (limits.hasLcl && x < limits.lcl)) hits.push_back({1, up});
        if (beyond(2)(x) && CountBack(v, i, kR2Window, beyond(2)) >= kR2Count) hits.push_back({2, up});
        if (beyond(1)(x) && CountBack(v, i, kR3Window, beyond(1)) >= kR3Count) hits.push_back({3, up});
        if (CountBack(v, i, kR4Run, beyond(0)) == kR4Run) hits.push_back({4, up});
    }
    if (i + 1 >= static_cast<std::size_t>(kR5Run)) {
        for (const bool up : {true, false}) {
            if (!up && upperOnly) break;
            bool steady = true;
            for (int k = 0; k < kR5Run - 1 && steady; ++k)
                steady = up ? v[i - k] > v[i - k - 1] : v[i - k] < v[i - k - 1];
            if (steady) hits.push_back({5, up});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.rule < b.rule; });
    return hits;
}

std::string RunRules::Name(int rule) { return "R" + std::to_string(rule); }
