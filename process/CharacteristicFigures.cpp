#include "CharacteristicFigures.h"

std::optional<long double> CharacteristicFigures::Capability(const std::string &name) const {
    for (const auto &[figure, value] : capability)
        if (figure == name) return value;
    return std::nullopt;
}

std::string CharacteristicFigures::LimitsStatus() const {
    if (!limits) return "";
    if (!baseSignals.empty() && !baseAccepted) return "review";
    return limits->preliminary ? "preliminary" : "frozen";
}
