#pragma once

// Tick steps for the report's plots.
class PlotScale {
public:
    // The smallest of 1, 2 or 5 times a power of ten that is at least rough
    // (rough above 0).
    static double NiceStep(double rough);
    // Digits after the point that step needs to be written exactly (0 for 2, 1 for 0.5).
    static int Decimals(double step);
};
