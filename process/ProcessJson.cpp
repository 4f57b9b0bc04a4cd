/*
 * Turns a stage's analysis into one line of JSON. Write puts the stage's own fields first and then
 * one object per characteristic, each made by Figures. Text goes through String, which escapes
 * quotes, backslashes and control bytes and lets well-formed UTF-8 through whole, with Utf8Length
 * deciding where a sequence is whole. Figures go through Number, which gives null for a value that
 * is absent or not finite, so a missing figure reaches the scripts as null and never as a number.
 */
#include "ProcessJson.h"

#include <cmath>
#include <cstdio>

namespace {

// One characteristic's figures as a JSON object with its keys in a fixed order. Every limit key is
// null when the characteristic has no limits, and the Weibull keys are written for roundness only.
void Figures(std::ostream &out, const CharacteristicFigures &f) {
    const std::optional<WeibullFit> &weibull = f.weibull;
    using J = ProcessJson;
    const std::optional<ChartLimits> &l = f.limits;
    // Reads one field of the limits through a pointer to member, so each limit key takes one call:
    // null without limits, else that field's value.
    auto limit = [&](long double ChartLimits::*member) {
        return l ? std::optional<long double>(*l.*member) : std::nullopt;
    };
    out << "{\"n\": " << f.n << ", \"mean\": " << J::Number(f.mean) << ", \"sd\": " << J::Number(f.sd)
        << ", \"sigma_within\": " << J::Number(f.capability.sigmaWithin)
        << ", \"base_sigma_within\": " << J::Number(limit(&ChartLimits::sigmaWithin))
        << ", \"limits_status\": " << J::String(f.LimitsStatus())
        << ", \"mr_bar\": " << J::Number(limit(&ChartLimits::mrBar))
        << ", \"cl\": " << J::Number(limit(&ChartLimits::cl)) << ", \"ucl\": " << J::Number(limit(&ChartLimits::ucl))
        << ", \"lcl\": " << J::Number(l && l->hasLcl ? limit(&ChartLimits::lcl) : std::nullopt)
        << ", \"mr_ucl\": " << J::Number(limit(&ChartLimits::mrUcl))
        << ", \"r2_line\": " << J::Number(limit(&ChartLimits::upperTwo))
        << ", \"r3_line\": " << J::Number(limit(&ChartLimits::upperOne))
        << ", \"limits_method\": " << (l ? J::String(l->MethodName()) : "null")
        << ", \"limits_from\": " << (l ? std::to_string(l->n) : "null")
        << ", \"preliminary\": " << (l ? (l->preliminary ? "true" : "false") : "null")
        << ", \"lower_limit\": " << J::Number(f.lowerLimit) << ", \"upper_limit\": " << J::Number(f.upperLimit)
        << ", \"signals\": [";
    // Put together first and written at once: a year of parts can give a
    // hundred thousand signals, and each write to the stream has its cost.
    std::string list;
    // A comma goes before every entry but the first, since i is 0 only for the first: two signals
    // give "{...}, {...}".
    for (std::size_t i = 0; i < f.fired.size(); ++i) {
        list += i ? ", {\"part\": " : "{\"part\": ";
        list += std::to_string(f.fired[i].part);
        list += ", \"rule\": \"";
        list += RunRules::Name(f.fired[i].hit.rule);
        list += f.fired[i].hit.upward ? "\", \"side\": \"upper\"}" : "\", \"side\": \"lower\"}";
    }
    out << list;
    out << "], \"base_signals\": [";
    // The base signals take the same shape as the signals, but their rule is stored as text and
    // written as it is.
    for (std::size_t i = 0; i < f.baseSignals.size(); ++i)
        out << (i ? ", " : "") << "{\"part\": " << f.baseSignals[i].part << ", \"rule\": \"" << f.baseSignals[i].rule
            << "\", \"side\": \"" << (f.baseSignals[i].upward ? "upper" : "lower") << "\"}";
    out << "], \"excluded\": [";
    // The excluded part numbers become a plain array of numbers, empty when none are excluded.
    for (std::size_t i = 0; i < f.excluded.size(); ++i) out << (i ? ", " : "") << f.excluded[i];
    out << "], \"base_accepted\": " << (f.baseAccepted ? "true" : "false");
    const std::optional<CharacteristicFigures::Stability> &st = f.stability;
    out << ", \"stable\": " << (st ? (st->stable ? "true" : "false") : "null") << ", \"stability\": ";
    // Both rates are read from the limits, not from the stability, so this step relies on limits
    // being present whenever a stability is.
    if (st)
        out << "{\"after_base\": " << st->tested << ", \"r1\": " << st->beyond
            << ", \"r1_p\": " << J::Number(st->beyondP) << ", \"r1_rate\": " << J::Number(l->r1Rate)
            << ", \"mr\": " << st->movingRanges << ", \"mr_p\": " << J::Number(st->movingRangesP)
            << ", \"mr_rate\": " << J::Number(l->mrRate) << "}";
    else out << "null";
    // Only roundness carries a Weibull fit; without one, its three keys are null.
    if (f.characteristic == Characteristic::Roundness) {
        out << ", \"weibull_shape\": " << J::Number(weibull ? std::optional<long double>(weibull->shape) : std::nullopt)
            << ", \"weibull_scale\": " << J::Number(weibull ? std::optional<long double>(weibull->scale) : std::nullopt)
            << ", \"censored\": " << (weibull ? std::to_string(weibull->censored) : "null");
    }
    // Each index that the capability lists for this characteristic gives two keys: its name, and
    // its name with "_ci" holding the interval as a two-number array or null.
    for (const CapabilityFigures::Listed &index : f.capability.Indices(f.characteristic)) {
        out << ", \"" << index.name << "\": " << J::Number(index.index->value) << ", \"" << index.name << "_ci\": ";
        if (const auto &ci = index.index->interval)
            out << "[" << J::Number(ci->first) << ", " << J::Number(ci->second) << "]";
        else out << "null";
    }
    const CapabilityFigures &c = f.capability;
    // observed_out is null, not 0, when no count of parts out of tolerance was made.
    out << ", \"observed_out\": " << (c.observedOut ? std::to_string(*c.observedOut) : "null")
        << ", \"observed_ppm\": " << J::Number(c.observedPpm) << ", \"expected_ppm\": " << J::Number(c.expectedPpm);
    out << ", \"notes\": [";
    // Say without a translator, so the notes stay in English for the scripts.
    for (std::size_t i = 0; i < f.notes.size(); ++i) out << (i ? ", " : "") << J::String(f.notes[i].Say());
    out << "]}";
}

}  // namespace

namespace {
// The length of the well-formed UTF-8 sequence at text[i] (RFC 3629: no
// overlong form, no surrogate, nothing above U+10FFFF); 0 when there is none.
std::size_t Utf8Length(const std::string &text, std::size_t i) {
    // Bytes are read as unsigned, so bytes from 0x80 up compare as numbers above 0x7F.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    std::size_t length = 0;
    // The bounds are narrowed for E0 and F0 to refuse overlong forms, for ED to refuse surrogates,
    // and for F4 to refuse anything above U+10FFFF. E0 80 80 is refused because 0x80 is below
    // 0xA0.
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (c < 0x80) return 1;
    // C0 and C1 could only start overlong forms and F5 up could only lead past U+10FFFF, so those,
    // and a stray continuation byte 80–BF, fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as none.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    // Every byte after the second must be a continuation byte, 80 to BF.
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}
}  // namespace

std::string ProcessJson::String(const std::string &text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // Bytes that are no UTF-8 (a Latin-1 reason, a torn character)
            // become U+FFFD each, so the output stays valid JSON.
            const std::size_t length = Utf8Length(text, i);
            if (length == 0) {
                out += "\\ufffd";
            } else {
                out.append(text, i, length);
                // Skips the rest of the sequence; it is length - 1 because the loop adds the last
                // 1.
                i += length - 1;
            }
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string ProcessJson::Number(std::optional<long double> value) {
    // JSON has no NaN or infinity, so both become null.
    if (!value || !std::isfinite(*value)) return "null";
    char text[64];
    // %Lg with 12 significant digits drops trailing zeros and turns to an exponent for very small
    // values: 0.00125 gives 0.00125 and 1e-7 gives 1e-07, and JSON reads both.
    std::snprintf(text, sizeof text, "%.12Lg", *value);
    return text;
}

void ProcessJson::Write(std::ostream &out, const Stage &stage, const StageAnalysis &analysis) {
    // An empty started or reason becomes null, not "".
    out << "{\"records\": " << String(stage.records) << ", \"stage\": " << stage.number
        << ", \"first_part\": " << stage.firstPart
        << ", \"started\": " << (stage.started.empty() ? "null" : String(stage.started))
        << ", \"reason\": " << (stage.reason.empty() ? "null" : String(stage.reason))
        << ", \"parts\": " << analysis.Roundness().n;
    for (const Characteristic c : kCharacteristics) {
        out << ", \"" << Key(c) << "\": ";
        Figures(out, analysis.Figures(c));
    }
    // Ends the object with a newline, so each call writes exactly one line.
    out << "}\n";
}
