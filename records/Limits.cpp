/*
 * Turns the text of the limit fields into gauge steps and checks it before Limits takes it.
 * ReadSize trims the text, checks its form, strips zeros past four decimals and hands it to
 * Gauge::ParseDecimal. Read takes the roundness through Tolerance::Read, then both diameters, and
 * stops at the first refusal, so out changes only when all three are good. Set keeps the one rule
 * between the fields: the smallest diameter may not be above the largest.
 */
#include "Limits.h"

#include <cctype>

#include "GaugeFacts.h"

namespace {

// Passes each byte to isspace as unsigned char, so bytes above 127 are never given as negative
// values.
std::string Trimmed(const std::string &text) {
    std::size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

// Prints the steps with the step's decimals, or nothing when there is no limit.
std::string SizeText(const std::optional<long long> &steps) {
    return steps ? Gauge::Fixed(*steps, Gauge::kStepDecimals) : std::string();
}
}  // namespace

Limits::Problem Limits::ReadSize(const std::string &input, std::optional<long long> &steps) {
    std::string text = Trimmed(input);
    if (text.empty()) {
        steps.reset();
        return Problem::None;
    }
    // A decimal comma is taken as a point, so "14,925" reads like "14.925".
    for (char &c : text)
        if (c == ',') c = '.';
    // The form first, so that a number too fine or too large is told from one that is none.
    const std::size_t sign = text[0] == '-' || text[0] == '+' ? 1 : 0;
    const std::size_t point = text.find('.');
    std::size_t digits = 0;
    // A second point, a sign after the first character or any other character gives NotANumber. A
    // lone "-" has no digits and is NotANumber too.
    for (std::size_t i = sign; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) ++digits;
        else if (i != point) return Problem::NotANumber;
    }
    if (digits == 0) return Problem::NotANumber;
    // Zeros past the step say nothing: 14.92500 is 14.9250.
    if (point != std::string::npos)
        while (text.size() - point - 1 > Gauge::kStepDecimals && text.back() == '0') text.pop_back();
    // After the zeros go, 14.92505 still has five decimals and is refused as TooManyDecimals
    // rather than OutOfRange.
    if (point != std::string::npos && text.size() - point - 1 > Gauge::kStepDecimals) return Problem::TooManyDecimals;
    long long value = 0;
    // The form is already checked here, so a text ParseDecimal cannot turn into steps is counted
    // as out of range.
    if (!Gauge::ParseDecimal(text, Gauge::kStepDecimals, value)) return Problem::OutOfRange;
    // Both bounds are inclusive, so 14.9000 and 14.9999 are accepted.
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
        case Tolerance::Problem::TooManyDecimals: return refuse(Field::Roundness, Problem::TooManyDecimals, roundness);
        case Tolerance::Problem::OutOfRange: return refuse(Field::Roundness, Problem::OutOfRange, roundness);
    }
    if (const Problem p = ReadSize(sizeMin, smallest); p != Problem::None) return refuse(Field::SizeMin, p, sizeMin);
    if (const Problem p = ReadSize(sizeMax, largest); p != Problem::None) return refuse(Field::SizeMax, p, sizeMax);
    // A minimum above the maximum is reported against the minimum field, with its text.
    if (!out.Set(tolerance, smallest, largest)) return refuse(Field::SizeMin, Problem::MinAboveMax, sizeMin);
    // The refusal is reset on success, so a caller never sees one left from an earlier call.
    refusal = {};
    return true;
}

bool Limits::Set(const Tolerance &roundness, std::optional<long long> sizeMinSteps,
                 std::optional<long long> sizeMaxSteps) {
    // An empty side means no limit there and needs no order check. Nothing is assigned before the
    // check passes.
    if (sizeMinSteps && sizeMaxSteps && *sizeMinSteps > *sizeMaxSteps) return false;
    roundness_ = roundness;
    sizeMin_ = sizeMinSteps;
    sizeMax_ = sizeMaxSteps;
    return true;
}

std::string Limits::SizeMinText() const { return SizeText(sizeMin_); }
std::string Limits::SizeMaxText() const { return SizeText(sizeMax_); }
