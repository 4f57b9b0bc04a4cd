#pragma once

#include <string>
#include <vector>

// Start-up time and peak memory of the roundness program.
struct TProgramFigures {
    std::string startupUnavailable;
    std::vector<double> startupMs;  // process start to the window shown
    std::string memoryUnavailable;
    double peakRssMb = -1;  // through the demo, MB of 10^6 bytes
    double demoSeconds = 0;
    std::vector<std::string> notes;
};
