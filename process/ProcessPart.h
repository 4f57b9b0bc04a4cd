#pragma once

#include "Characteristic.h"

// The characteristics of one complete part (its latest revision) and the
// limits it was judged against, as whole numbers of the records' decimals:
// exact, and small enough for a year of parts.
struct ProcessPart {
    static constexpr long long kNotSet = -1;
    static constexpr int kRoundnessDecimals = 5;  // 0.00001 mm
    static constexpr int kDiameterDecimals = 7;   // 2 × the average radius's 7 decimals

    long part = 0;
    long long roundness = 0;        // 0.00001 mm
    long long diameter = 0;         // mean diameter, 0.0000001 mm
    long long diameterMax = 0;      // the largest of its two-point diameters, 0.0000001 mm
    long long diameterMin = 0;      // the smallest
    long long tolerance = kNotSet;  // 0.00001 mm
    long long sizeMin = kNotSet;    // 0.0000001 mm
    long long sizeMax = kNotSet;

    // The value of a characteristic, in its records' decimals.
    long long Of(Characteristic c) const {
        switch (c) {
            case Characteristic::Roundness: return roundness;
            case Characteristic::DiameterMax: return diameterMax;
            case Characteristic::DiameterMin: return diameterMin;
            case Characteristic::Diameter: break;
        }
        return diameter;
    }
};
