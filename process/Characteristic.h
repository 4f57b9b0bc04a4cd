#pragma once

#include <array>
#include <string>

// The characteristics the process follows. Each has its facts in one place
// (its name in scripts and parts.csv, its unit, what bounds it). Beside the
// mean diameter, the size as the verdict judges it: each part's largest
// two-point diameter against the largest size, its smallest against the
// smallest.
enum class Characteristic { Roundness, Diameter, DiameterMax, DiameterMin };

struct CharacteristicFacts {
    const char *key;      // as scripts, parts.csv and the JSON name it
    long double unit;     // mm per whole unit of the records' decimals
    long long gaugeStep;  // the gauge's resolution, in those units
    bool boundedAtZero;   // no value below 0, and only the upper side matters
};

constexpr std::array<Characteristic, 4> kCharacteristics = {Characteristic::Roundness, Characteristic::Diameter,
                                                            Characteristic::DiameterMax, Characteristic::DiameterMin};
// The ones whose run rules are watched as parts complete (the status line,
// parts.csv's process signals, stage-limits.csv).
constexpr std::array<Characteristic, 2> kMonitoredCharacteristics = {Characteristic::Roundness,
                                                                     Characteristic::Diameter};

// Roundness in 0.00001 mm, resolved to 0.00005 mm; the diameters in
// 0.0000001 mm, resolved to the gauge's 0.0001 mm.
constexpr CharacteristicFacts Facts(Characteristic c) {
    switch (c) {
        case Characteristic::Roundness: return {"roundness", 1e-5L, 5, true};
        case Characteristic::DiameterMax: return {"diameter_max", 1e-7L, 1000, false};
        case Characteristic::DiameterMin: return {"diameter_min", 1e-7L, 1000, false};
        case Characteristic::Diameter: break;
    }
    return {"diameter", 1e-7L, 1000, false};
}

constexpr std::size_t Index(Characteristic c) { return static_cast<std::size_t>(c); }

inline std::string Key(Characteristic c) { return Facts(c).key; }
