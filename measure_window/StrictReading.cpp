/*
 * Checks a gauge reading against the strict format purely by string inspection, without converting
 * it to a number. It strips the line end and an optional sign, splits at the first point, then
 * tests the digit runs, the decimal count and the 14.9000 to 14.9999 window digit by digit. Check
 * yields a Verdict, and Why turns any verdict but Reading into a Failure that carries the shown
 * text.
 */
#include "StrictReading.h"

#include <string>

namespace {
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool AllDigits(const std::string &s) {
    for (char c : s)
        if (!Digit(c)) return false;
    return true;
}
}  // namespace

AnsiString StrictReading::WithoutLineEnd(const AnsiString &reading) {
    const std::string &text = reading.str();
    // Any trailing mix of CR and LF goes: "14.9250\r\n" keeps "14.9250", and text made only of
    // line ends becomes empty.
    const std::size_t end = text.find_last_not_of("\r\n");
    return AnsiString(end == std::string::npos ? std::string() : text.substr(0, end + 1));
}

StrictReading::Verdict StrictReading::Check(const AnsiString &reading) {
    std::string text = WithoutLineEnd(reading).str();
    bool negative = false;
    // The sign is dropped before the digit tests, so "-14.9250" passes them and is turned down
    // only as OutOfRange; a lone "+" leaves nothing and is NotANumber.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    // A second point lands in decimals and fails AllDigits, so "14.9.1" is NotANumber.
    const std::string decimals = point == std::string::npos ? std::string() : text.substr(point + 1);
    if (whole.empty() || !AllDigits(whole) || !AllDigits(decimals)) return Verdict::NotANumber;
    if (point == std::string::npos) return Verdict::NoPoint;
    if (decimals.size() < 4) return Verdict::FewerDecimals;

    // Exactly, digit by digit: 14.9000 <= value <= 14.9999.
    const std::size_t lead = whole.find_first_not_of('0');
    // Leading zeros do not count, so "014.9000" has units "14"; an all-zero whole part becomes
    // "0".
    const std::string units = lead == std::string::npos ? "0" : whole.substr(lead);
    const bool zeroAfterFour = decimals.find_first_not_of('0', 4) == std::string::npos;
    // Decimals has at least four digits here. "91235" passes because "9123" sorts below "9999",
    // "99990" passes through the zero tail, and "99995" fails both tests.
    const bool atMost9999 = decimals.compare(0, 4, "9999") < 0 || zeroAfterFour;
    if (negative || units != "14" || decimals[0] != '9' || !atMost9999) return Verdict::OutOfRange;
    return Verdict::Reading;
}

Failure StrictReading::Why(Verdict verdict, const AnsiString &shown) {
    using Code = Failure::Code;
    Code code = Code::None;
    switch (verdict) {
        case Verdict::Reading: return {};
        case Verdict::NotANumber: code = Code::ReadingNotANumber; break;
        case Verdict::NoPoint: code = Code::ReadingNoPoint; break;
        case Verdict::FewerDecimals: code = Code::ReadingFewerDecimals; break;
        case Verdict::OutOfRange: code = Code::ReadingOutOfRange; break;
    }
    return Failure(code, {shown.str()});
}
