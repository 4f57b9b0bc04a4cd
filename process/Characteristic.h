#pragma once

#include <array>
#include <string>

// The characteristics the process follows. Each has its facts in one place
// (its name in scripts and parts.csv, its unit, what bounds it), so a new
// one, such as the largest and smallest diameter, is one more row.
enum class Characteristic { Roundness, Diameter };

struct CharacteristicFacts {
    const char *key;      // as scripts, parts.csv and the JSON name it
    long double unit;     // mm per whole unit of the records' decimals
    long long gaugeStep;  // the gauge's resolution, in those units
    bool boundedAtZero;   // no value below 0, and only the upper side matters
};

constexpr std::array<Characteristic, 2> kCharacteristics = {Characteristic::Roundness, Characteristic::Diameter};

// Roundness in 0.00001 mm, resolved to 0.00005 mm; the mean diameter in
// 0.0000001 mm, resolved to the gauge's 0.0001 mm.
constexpr CharacteristicFacts Facts(Characteristic c) {
    switch (c) {
        case Characteristic::Roundness: return {"roundness", 1e-5L, 5, true};
        case Characteristic::Diameter: break;
    }
    return {"diameter", 1e-7L, 1000, false};
}

inline std::string Key(Characteristic c) { return Facts(c).key; }
