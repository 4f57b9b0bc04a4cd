#include "Limits.h"

#include <cctype>

#include "PartFigures.h"

namespace {
constexpr int kStepDecimals = 4;

std::string Trimmed(const std::string &text) {
    std::size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

std::string SizeText(const std::optional<long long> &steps) {
    return steps ? PartFigures::Fixed(*steps, kStepDecimals) : std::string();
}
}  // namespace

Limits::Problem Limits::ReadSize(const std::string &input, std::optional<long long> &steps) {
    std::string text = Trimmed(input);
    if (text.empty()) {
        steps.reset();
        return Problem::None;
    }
    const std::size_t point = text.find_first_of(".,");
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    const auto digitsOnly = [](const std::string &s) {
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    };
    if (!digitsOnly(whole) || !digitsOnly(fraction) || whole.size() + fraction.size() == 0) return Problem::NotANumber;
    // Zeros past the step say nothing: 14.92500 is 14.9250.
    while (fraction.size() > kStepDecimals && fraction.back() == '0') fraction.pop_back();
    if (fraction.size() > kStepDecimals) return Problem::TooManyDecimals;
    while (whole.size() > 1 && whole.front() == '0') whole.erase(0, 1);
    if (whole.size() > 2) return Problem::OutOfRange;
    fraction.append(kStepDecimals - fraction.size(), '0');
    const long long value = std::stoll(whole.empty() ? "0" : whole) * 10000 + std::stoll(fraction);
    if (value < kSmallestSteps || value > kLargestSteps) return Problem::OutOfRange;
    steps = value;
    return Problem::None;
}

bool Limits::Read(const std::string &roundness, const std::string &sizeMin, const std::string &sizeMax, Limits &out,
                  Refusal &refusal) {
    Tolerance tolerance;
    std::optional<long long> smallest, largest;
    const auto refuse = [&](Field field, Problem problem, const std::string &text) {
        refusal = {field, problem, Trimmed(text)};
        return false;
    };
    switch (Tolerance::Read(roundness, tolerance)) {
        case Tolerance::Problem::None: break;
        case Tolerance::Problem::NotANumber: return refuse(Field::Roundness, Problem::NotANumber, roundness);
        case Tolerance::Problem::TooManyDecimals:
            return refuse(Field::Roundness, Problem::TooManyDecimals, roundness);
        case Tolerance::Problem::OutOfRange: return refuse(Field::Roundness, Problem::OutOfRange, roundness);
    }
    if (const Problem p = ReadSize(sizeMin, smallest); p != Problem::None) return refuse(Field::SizeMin, p, sizeMin);
    if (const Problem p = ReadSize(sizeMax, largest); p != Problem::None) return refuse(Field::SizeMax, p, sizeMax);
    if (!out.Set(tolerance, smallest, largest)) return refuse(Field::SizeMin, Problem::MinAboveMax, sizeMin);
    refusal = {};
    return true;
}

bool Limits::Set(const Tolerance &roundness, std::optional<long long> sizeMinSteps,
                 std::optional<long long> sizeMaxSteps) {
    if (sizeMinSteps && sizeMaxSteps && *sizeMinSteps > *sizeMaxSteps) return false;
    roundness_ = roundness;
    sizeMin_ = sizeMinSteps;
    sizeMax_ = sizeMaxSteps;
    return true;
}

std::string Limits::SizeMinText() const { return SizeText(sizeMin_); }
std::string Limits::SizeMaxText() const { return SizeText(sizeMax_); }
