/*
 * Derives the limits status: none, then unaccepted signals, then preliminary or frozen.
 */
#include "CharacteristicFigures.h"

const char *CharacteristicFigures::LimitsStatus() const {
    if (!limits) return "none";
    if (!baseSignals.empty() && !baseAccepted) return "review";
    return limits->preliminary ? "preliminary" : "frozen";
}
