#include "RunRules.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr int kR2Window = 3, kR2Count = 2;
constexpr int kR3Window = 5, kR3Count = 4;
constexpr int kR4Run = 8;
constexpr int kR5Run = 6;

// The bits of the last `points` points.
constexpr unsigned Last(int points) { return (1u << points) - 1; }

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

std::vector<std::pair<std::size_t, RunRules::Hit>> RunRules::Along(const std::vector<long double> &v, std::size_t first,
                                                                   const ChartLimits &limits, bool upperOnly) {
    std::vector<std::pair<std::size_t, Hit>> found;
    // Most points complete no pattern: At is asked only where one could end,
    // which the last few points' places, kept along the way, tell: a bit
    // each for beyond 1σ and 2σ, and the lengths of the runs on a side of
    // the centre line and of the steps up or down.
    struct Side {
        unsigned one = 0, two = 0;  // the last points beyond 1σ, 2σ, the latest in bit 0
        int run = 0, steps = 0;     // points beyond the centre line, steps outward, up to the latest
        bool Could(bool beyondLimit, bool beyondTwo, bool beyondOne) const {
            return beyondLimit || (beyondTwo && std::popcount(two & Last(kR2Window)) >= kR2Count) ||
                   (beyondOne && std::popcount(one & Last(kR3Window)) >= kR3Count) || run >= kR4Run ||
                   steps >= kR5Run - 1;
        }
        void Take(bool beyondCentre, bool beyondTwo, bool beyondOne, bool step) {
            one = one << 1 | (beyondOne ? 1u : 0u);
            two = two << 1 | (beyondTwo ? 1u : 0u);
            run = beyondCentre ? run + 1 : 0;
            steps = step ? steps + 1 : 0;
        }
    } up, down;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const long double x = v[i], before = i > 0 ? v[i - 1] : x;
        up.Take(x > limits.cl, x > limits.upperTwo, x > limits.upperOne, x > before);
        if (!upperOnly) down.Take(x < limits.cl, x < limits.lowerTwo, x < limits.lowerOne, x < before);
        if (i < first) continue;
        const bool could =
            up.Could(x > limits.ucl, x > limits.upperTwo, x > limits.upperOne) ||
            (!upperOnly && down.Could(limits.hasLcl && x < limits.lcl, x < limits.lowerTwo, x < limits.lowerOne)) ||
            std::fabs(x - before) > limits.mrUcl;
        if (!could) continue;
        for (const Hit &hit : At(v, i, limits, upperOnly)) found.emplace_back(i, hit);
    }
    return found;
}

std::string RunRules::Name(int rule) {
    if (rule == kMovingRange) return "MR";
    // Appended, not concatenated: GCC 12 misreads "R" + std::to_string(n) at
    // -O2 and above as an overlapping copy (GCC bug 105329).
    std::string name = "R";
    name += std::to_string(rule);
    return name;
}
