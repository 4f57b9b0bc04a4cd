// The ticks of the process charts: whole part numbers at round steps, mm at
// round values in the records' decimals, whole counts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AxisTicks.h"

namespace {

struct Case {
    const char *what;
    AxisTicks ticks;
    std::vector<std::string> labels;
};

TEST(AxisTicksTest, RoundStepsWholePartsRecordsDecimalsWholeCounts) {
    const std::vector<Case> cases = {
        // A stage of 4 parts: each part its tick, none between them.
        {"4 parts", AxisTicks::Parts(0.5, 4.5, 10), {"1", "2", "3", "4"}},
        {"2 parts zoomed in", AxisTicks::Parts(0.5, 2.5, 10), {"1", "2"}},
        // 45 parts: every fifth, ending at 45, not 46.
        {"45 parts", AxisTicks::Parts(0.5, 45.5, 10), {"5", "10", "15", "20", "25", "30", "35", "40", "45"}},
        {"1,000,000 parts", AxisTicks::Parts(0.5, 1000000.5, 8), {"200000", "400000", "600000", "800000", "1000000"}},
        {"a year's parts from part 999,990",
         AxisTicks::Parts(999989.5, 1000010.5, 6),
         {"999990", "999995", "1000000", "1000005", "1000010"}},
        // Roundness (5 decimals) over 0.0005 mm.
        {"roundness 0 to 0.0005 mm",
         AxisTicks::Mm(0, 0.0005, 5, 6),
         {"0.0000", "0.0001", "0.0002", "0.0003", "0.0004", "0.0005"}},
        {"roundness 0.00012 to 0.00019 mm",
         AxisTicks::Mm(0.00012, 0.00019, 5, 6),
         {"0.00012", "0.00014", "0.00016", "0.00018"}},
        // A diameter over 0.0005 mm: the gauge's 4 decimals, never finer.
        {"diameter 14.9191 to 14.9196 mm",
         AxisTicks::Mm(14.9191, 14.9196, 4, 6),
         {"14.9191", "14.9192", "14.9193", "14.9194", "14.9195", "14.9196"}},
        {"diameter 14.91905 to 14.91915 mm", AxisTicks::Mm(14.91905, 14.91915, 4, 6), {"14.9191"}},
        {"diameter of no spread", AxisTicks::Mm(14.92, 14.92, 4, 6), {"14.9200", "14.9201"}},
        {"diameter over 0.005 mm",
         AxisTicks::Mm(14.9172, 14.9222, 4, 6),
         {"14.918", "14.919", "14.920", "14.921", "14.922"}},
        {"diameter over 0.05 mm",
         AxisTicks::Mm(14.9, 14.95, 4, 6),
         {"14.90", "14.91", "14.92", "14.93", "14.94", "14.95"}},
        {"moving ranges up to 0.0012 mm", AxisTicks::Mm(0, 0.0012, 5, 5), {"0.0000", "0.0005", "0.0010"}},
        // Histogram counts: whole, never 2, 2, 1, 1, 0.
        {"counts up to 2.2", AxisTicks::Counts(2.2, 5), {"0", "1", "2"}},
        {"counts up to 47", AxisTicks::Counts(47, 6), {"0", "10", "20", "30", "40"}},
        {"counts up to 4", AxisTicks::Counts(4.4, 5), {"0", "1", "2", "3", "4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.ticks.labels, c.labels);
        ASSERT_EQ(c.ticks.positions.size(), c.ticks.labels.size());
        for (std::size_t i = 0; i < c.ticks.positions.size(); ++i) {
            // Each label says exactly where its tick is, and the ticks are the anchor's steps.
            EXPECT_NEAR(std::stod(c.ticks.labels[i]), c.ticks.positions[i], c.ticks.step * 1e-9);
            EXPECT_NEAR(c.ticks.positions[i], c.ticks.anchor + static_cast<double>(i) * c.ticks.step,
                        c.ticks.step * 1e-9);
        }
    }
}

}  // namespace
