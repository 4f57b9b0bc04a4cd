#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

// `roundness --gauge-study FILE`: a study computed from a study's own CSV
// (both characteristics) or from a plain CSV part,operator,trial,value (one
// characteristic, with the type and the tolerance given), said in words or
// as one JSON object. Returns the exit status: 0, or 2 with the file, the
// line and the reason on `err` when the file cannot be a study.
//
// `translate(context, text)` says a text in the user's language; without it
// the words are English. The JSON is always English.
struct GaugeStudyRequest {
    std::string file;
    std::optional<int> type;                // a plain CSV's 1, 2 or 3
    std::optional<long double> tolerance;   // > 0
    std::optional<long double> reference;   // type 1
    std::optional<long double> resolution;  // the gauge step, > 0
    long double alpha = 0.05L;              // 0 < α < 1
    bool json = false;
};

using StudyTranslate = std::function<std::string(const char *context, const char *text)>;

int GaugeStudyCommand(const GaugeStudyRequest &request, std::ostream &out, std::ostream &err,
                      const StudyTranslate &translate = nullptr);
