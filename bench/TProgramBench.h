#pragma once

#include <string>

#include "TProgramFigures.h"

// Runs the roundness program on Qt's offscreen platform: start-up to the
// window shown (through a preloaded probe that reports the first expose of a
// top-level window and ends the process there), and the peak resident set
// through the simulated-gauge demo.
class TProgramBench {
public:
    TProgramBench(std::string program, std::string probe) : program_(std::move(program)), probe_(std::move(probe)) {}

    void MeasureStartup(TProgramFigures &figures, int runs) const;
    void MeasureMemory(TProgramFigures &figures) const;

private:
    std::string program_;
    std::string probe_;
};
