#include "RunRules.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kR2Window = 3, kR2Count = 2;
constexpr int kR3Window = 5, kR3Count = 4;
constexpr int kR4Run = 8;
constexpr int kR5Run = 6;

// How many of the `window` points ending at i are beyond `line` on the side
// (of those there are, at the start of a stage).
int CountBack(const std::vector<long double> &v, std::size_t i, int window, bool up, long double line) {
    const std::size_t first = i + 1 >= static_cast<std::size_t>(window) ? i + 1 - window : 0;
    int count = 0;
    for (std::size_t k = first; k <= i; ++k)
        if (up ? v[k] > line : v[k] < line) ++count;
    return count;
}

// Whether all of the `run` points ending at i are beyond `line` on the side;
// stops at the first that is not, which is most often the one before.
bool AllBack(const std::vector<long double> &v, std::size_t i, int run, bool up, long double line) {
    if (i + 1 < static_cast<std::size_t>(run)) return false;
    for (std::size_t back = 0; back < static_cast<std::size_t>(run); ++back)
        if (!(up ? v[i - back] > line : v[i - back] < line)) return false;
    return true;
}

}  // namespace

std::vector<RunRules::Hit> RunRules::At(const std::vector<long double> &v, std::size_t i, const ChartLimits &limits,
                                        bool upperOnly) {
    std::vector<Hit> hits;
    const long double x = v[i], cl = limits.cl;
    for (const bool up : {true, false}) {
        if (!up && upperOnly) break;
        // The centre line, 1σ and 2σ on this side; each rule needs the point
        // itself beyond its line, which ends the check of most points at once.
        const long double one = up ? limits.upperOne : limits.lowerOne, two = up ? limits.upperTwo : limits.lowerTwo;
        auto beyond = [up](long double y, long double line) { return up ? y > line : y < line; };
        if (!beyond(x, cl)) continue;
        if (up ? x > limits.ucl : (limits.hasLcl && x < limits.lcl)) hits.push_back({1, up});
        if (beyond(x, two) && CountBack(v, i, kR2Window, up, two) >= kR2Count) hits.push_back({2, up});
        if (beyond(x, one) && CountBack(v, i, kR3Window, up, one) >= kR3Count) hits.push_back({3, up});
        if (AllBack(v, i, kR4Run, up, cl)) hits.push_back({4, up});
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
    if (i > 0 && std::fabs(v[i] - v[i - 1]) > limits.mrUcl) hits.push_back({kMovingRange, true});
    std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.rule < b.rule; });
    return hits;
}

std::string RunRules::Name(int rule) {
    if (rule == kMovingRange) return "MR";
    // Appended, not concatenated: GCC 12 misreads "R" + std::to_string(n) at
    // -O2 and above as an overlapping copy (GCC bug 105329).
    std::string name = "R";
    name += std::to_string(rule);
    return name;
}
