/*
 * Writes a type 1 or crossed study's figures as one JSON object on a stream, with numbers and
 * strings formatted by ProcessJson. Optional truth values, the ndc and the verdict become null
 * when absent. Both kinds of object end with a "notes" array holding each note's text.
 */
#include "StudyJson.h"

#include "ProcessJson.h"

namespace {

using J = ProcessJson;

void Notes(std::ostream &out, const std::vector<ProcessNote> &notes) {
    out << "\"notes\": [";
    // Each note is said without a translator, and a comma goes before every element but the first.
    for (std::size_t i = 0; i < notes.size(); ++i) out << (i ? ", " : "") << J::String(notes[i].Say());
    out << "]";
}

// Three states: nullopt writes null, otherwise the JSON literal true or false.
std::string Bool(const std::optional<bool> &v) { return v ? (*v ? "true" : "false") : "null"; }

// The same seven keys are written for variance, percent of study and percent of tolerance, so a
// script can read the three objects alike.
void Components(std::ostream &out, const GrrStudy::Components &c) {
    out << "{\"repeatability\": " << J::Number(c.repeatability)
        << ", \"reproducibility\": " << J::Number(c.reproducibility) << ", \"operator\": " << J::Number(c.op)
        << ", \"interaction\": " << J::Number(c.interaction) << ", \"grr\": " << J::Number(c.grr)
        << ", \"part\": " << J::Number(c.part) << ", \"total\": " << J::Number(c.total) << "}";
}

}  // namespace

void StudyJson::Write(std::ostream &out, const Type1Study &s) {
    out << "{\"type\": 1, \"n\": " << s.n << ", \"mean\": " << J::Number(s.mean) << ", \"sd\": " << J::Number(s.sd)
        << ", \"reference\": " << J::Number(s.reference) << ", \"tolerance\": " << J::Number(s.tolerance)
        << ", \"bias\": " << J::Number(s.bias) << ", \"t\": " << J::Number(s.t)
        << ", \"p_value\": " << J::Number(s.pValue) << ", \"cg\": " << J::Number(s.cg)
        << ", \"cgk\": " << J::Number(s.cgk) << ", \"resolution_percent\": " << J::Number(s.resolutionPercent)
        << ", \"capable\": " << Bool(s.capable) << ", ";
    Notes(out, s.notes);
    out << "}";
}

void StudyJson::Write(std::ostream &out, const GrrStudy &s) {
    // The counts are integers and are written as they are. Only α goes through J::Number.
    out << "{\"type\": " << s.type << ", \"parts\": " << s.parts << ", \"operators\": " << s.operators
        << ", \"trials\": " << s.trials << ", \"alpha\": " << J::Number(s.alpha)
        << ", \"interaction_pooled\": " << Bool(s.interactionPooled) << ", \"anova\": [";
    for (std::size_t i = 0; i < s.anova.size(); ++i) {
        const GrrStudy::Row &r = s.anova[i];
        out << (i ? ", " : "") << "{\"source\": " << J::String(r.source) << ", \"df\": " << r.df
            << ", \"ss\": " << J::Number(r.ss) << ", \"ms\": " << J::Number(r.ms) << ", \"f\": " << J::Number(r.f)
            << ", \"p\": " << J::Number(r.p) << "}";
    }
    out << "], \"variance\": ";
    Components(out, s.variance);
    out << ", \"percent_study\": ";
    Components(out, s.percentStudy);
    out << ", \"percent_tolerance\": ";
    Components(out, s.percentTolerance);
    // The ndc is written as a plain integer, and the verdict as the string key from VerdictKey.
    out << ", \"ndc\": " << (s.ndc ? std::to_string(*s.ndc) : "null")
        << ", \"acceptable\": " << (s.verdict ? J::String(GrrStudy::VerdictKey(*s.verdict)) : "null") << ", ";
    Notes(out, s.notes);
    out << "}";
}
