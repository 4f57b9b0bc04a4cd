#include "ProcessJson.h"

#include <cmath>
#include <cstdio>

namespace {

void Characteristic(std::ostream &out, const CharacteristicFigures &f) {
    const std::optional<WeibullFit> &weibull = f.weibull;
    using J = ProcessJson;
    const std::optional<ChartLimits> &l = f.limits;
    auto limit = [&](long double ChartLimits::*member) {
        return l ? std::optional<long double>(*l.*member) : std::nullopt;
    };
    out << "{\"n\": " << f.n << ", \"mean\": " << J::Number(f.mean) << ", \"sd\": " << J::Number(f.sd)
        << ", \"sigma_within\": " << J::Number(limit(&ChartLimits::sigmaWithin))
        << ", \"mr_bar\": " << J::Number(limit(&ChartLimits::mrBar))
        << ", \"cl\": " << J::Number(limit(&ChartLimits::cl)) << ", \"ucl\": " << J::Number(limit(&ChartLimits::ucl))
        << ", \"lcl\": " << J::Number(l && l->hasLcl ? limit(&ChartLimits::lcl) : std::nullopt)
        << ", \"mr_ucl\": " << J::Number(limit(&ChartLimits::mrUcl))
        << ", \"r2_line\": " << J::Number(limit(&ChartLimits::upperTwo))
        << ", \"r3_line\": " << J::Number(limit(&ChartLimits::upperOne))
        << ", \"limits_method\": " << (l ? J::String(l->MethodName()) : "null")
        << ", \"limits_from\": " << (l ? std::to_string(l->n) : "null")
        << ", \"preliminary\": " << (l ? (l->preliminary ? "true" : "false") : "null")
        << ", \"limits_status\": " << (l ? J::String(f.LimitsStatus()) : "null")
        << ", \"lower_limit\": " << J::Number(f.lowerLimit) << ", \"upper_limit\": " << J::Number(f.upperLimit)
        << ", \"signals\": [";
    for (std::size_t i = 0; i < f.fired.size(); ++i)
        out << (i ? ", " : "") << "{\"part\": " << f.fired[i].part << ", \"rule\": \""
            << RunRules::Name(f.fired[i].hit.rule) << "\", \"side\": \"" << (f.fired[i].hit.upward ? "upper" : "lower")
            << "\"}";
    out << "], \"base_signals\": [";
    for (std::size_t i = 0; i < f.baseSignals.size(); ++i)
        out << (i ? ", " : "") << "{\"part\": " << f.baseSignals[i].part << ", \"rule\": \"" << f.baseSignals[i].rule
            << "\", \"side\": \"" << (f.baseSignals[i].upward ? "upper" : "lower") << "\"}";
    out << "], \"excluded\": [";
    for (std::size_t i = 0; i < f.excluded.size(); ++i) out << (i ? ", " : "") << f.excluded[i];
    out << "], \"base_accepted\": " << (f.baseAccepted ? "true" : "false");
    if (f.key == "roundness") {
        out << ", \"weibull_shape\": " << J::Number(weibull ? std::optional<long double>(weibull->shape) : std::nullopt)
            << ", \"weibull_scale\": " << J::Number(weibull ? std::optional<long double>(weibull->scale) : std::nullopt)
            << ", \"censored\": " << (weibull ? std::to_string(weibull->censored) : "null");
    }
    for (const auto &[name, value] : f.capability) out << ", \"" << name << "\": " << J::Number(value);
    out << ", \"notes\": [";
    for (std::size_t i = 0; i < f.notes.size(); ++i) out << (i ? ", " : "") << J::String(f.notes[i].Say());
    out << "]}";
}

}  // namespace

std::string ProcessJson::String(const std::string &text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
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
    if (!value || !std::isfinite(*value)) return "null";
    char text[64];
    std::snprintf(text, sizeof text, "%.12Lg", *value);
    return text;
}

void ProcessJson::Write(std::ostream &out, const Stage &stage, const StageAnalysis &analysis) {
    out << "{\"records\": " << String(stage.records) << ", \"stage\": " << stage.number
        << ", \"first_part\": " << stage.firstPart
        << ", \"started\": " << (stage.started.empty() ? "null" : String(stage.started))
        << ", \"reason\": " << (stage.reason.empty() ? "null" : String(stage.reason))
        << ", \"parts\": " << analysis.Roundness().n << ", \"roundness\": ";
    Characteristic(out, analysis.Roundness());
    out << ", \"diameter\": ";
    Characteristic(out, analysis.Diameter());
    out << "}\n";
}
