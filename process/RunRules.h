#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ChartLimits.h"

// The run rules of an individuals chart, checked at one point against the
// frozen limits and their zone lines (cl ± σ, cl ± 2σ with σ = σ within, or
// the quantiles of the same tail probabilities):
//   R1 the point beyond a control limit;
//   R2 it and one of the two before it beyond 2σ on the same side;
//   R3 it and three of the four before it beyond 1σ on the same side;
//   R4 it and the seven before it on one side of the centre line;
//   R5 six points in a row, ending with it, each above (or below) the one before;
//   MR its moving range (to the point before) above the moving ranges' upper limit.
// A rule fires at the point that completes its pattern; a point on a line is
// not beyond it. For a characteristic bounded at zero (roundness) only the
// upper side and increasing runs count.
class RunRules {
public:
    struct Hit {
        int rule = 0;        // 1 ... 5, or kMovingRange
        bool upward = true;  // above the centre line, or increasing
        bool operator==(const Hit &) const = default;
    };

    static constexpr int kMovingRange = 6;

    // The rules that fire at values[i]; the points before values[0] (another
    // stage) are not looked at.
    static std::vector<Hit> At(const std::vector<long double> &values, std::size_t i, const ChartLimits &limits,
                               bool upperOnly);
    // The rules that fire at each of values[first ...], with the point's
    // index, in order: what At gives at each, in one pass over a stage.
    static std::vector<std::pair<std::size_t, Hit>> Along(const std::vector<long double> &values, std::size_t first,
                                                          const ChartLimits &limits, bool upperOnly);
    // "R4", "MR"
    static std::string Name(int rule);
};
