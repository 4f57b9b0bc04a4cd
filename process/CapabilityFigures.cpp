#include "CapabilityFigures.h"

std::vector<CapabilityFigures::Listed> CapabilityFigures::Indices(Characteristic c) const {
    if (c == Characteristic::Roundness) return {{"ppk", &ppk}, {"ppu_normal", &ppuNormal}, {"cpu", &cpu}};
    return {{"cp", &cp}, {"cpk", &cpk}, {"pp", &pp}, {"ppk", &ppk}};
}
