#pragma once

#include <string>

#include "PartRow.h"

// The line the station prints for each part written when it runs without a
// display, English for logs and scripts:
// "part 17: roundness 0.00250 mm, 30 samples, FAIL (diameter 14.9312 > 14.9300 at 42°)".
class HeadlessLine {
public:
    static std::string For(const PartRow &row);
};
