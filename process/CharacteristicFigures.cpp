#include "CharacteristicFigures.h"

const char *CharacteristicFigures::LimitsStatus() const {
    if (!limits) return "none";
    return limits->preliminary ? "preliminary" : "frozen";
}
