/*
 * Turns a study analysis into lines of text. Words wraps the translate callback so each text is
 * looked up in the "GaugeStudy" context and its %1 … filled through ProcessNote. SayType1 and
 * SayGrr write the figures line by line, and Figure shows a missing value as '–'. Say writes the
 * type 1 figures when present, otherwise the crossed ones, and nothing when there are neither.
 */
#include "StudyWords.h"

#include <cstdio>

namespace {

class Words {
public:
    // Keeps a reference to translate, so a Words is used only within the call that received it.
    explicit Words(const StudyTranslate &translate) : translate_(translate) {}
    std::string operator()(const char *text, std::vector<std::string> args = {}) const {
        return ProcessNote{text, std::move(args)}.Say(Translator());
    }
    std::string Say(const ProcessNote &note) const { return note.Say(Translator()); }

private:
    // An empty translate gives an empty function. Otherwise the lambda adds the "GaugeStudy"
    // context to each lookup.
    std::function<std::string(const char *)> Translator() const {
        if (!translate_) return nullptr;
        return [this](const char *text) { return translate_("GaugeStudy", text); };
    }
    const StudyTranslate &translate_;
};

// Seven significant digits by default: 0.000123456789 prints as 0.0001234568.
std::string Figure(std::optional<long double> v, const char *format = "%.7Lg") {
    if (!v) return "–";
    char text[48];
    std::snprintf(text, sizeof text, format, *v);
    return text;
}

void Notes(std::ostream &out, const Words &w, const std::vector<ProcessNote> &notes) {
    for (const ProcessNote &note : notes) out << "  * " << w.Say(note) << '\n';
}

void SayType1(std::ostream &out, const Words &w, const Type1Study &s) {
    out << "  "
        << w(QT_TRANSLATE_NOOP("GaugeStudy", "%1 placements: mean %2, s %3; reference %4, tolerance %5"),
             {std::to_string(s.n), Figure(s.mean), Figure(s.sd), Figure(s.reference), Figure(s.tolerance)})
        << '\n';
    // The t-test of the bias has n − 1 degrees of freedom, so 25 placements give 24.
    out << "  "
        << w(QT_TRANSLATE_NOOP("GaugeStudy", "bias %1: t %2, p %3 (%4 degrees of freedom)"),
             {Figure(s.bias), Figure(s.t, "%.4Lg"), Figure(s.pValue, "%.4Lg"), std::to_string(s.n - 1)})
        << '\n';
    out << "  "
        << w(QT_TRANSLATE_NOOP("GaugeStudy", "Cg %1, Cgk %2, resolution %3 % of the tolerance"),
             {Figure(s.cg, "%.2Lf"), Figure(s.cgk, "%.2Lf"), Figure(s.resolutionPercent, "%.2Lf")})
        << '\n';
    out << "  "
        << (s.capable ? (*s.capable ? w(QT_TRANSLATE_NOOP("GaugeStudy", "verdict: capable"))
                                    : w(QT_TRANSLATE_NOOP("GaugeStudy", "verdict: not capable")))
                      : w(QT_TRANSLATE_NOOP("GaugeStudy", "verdict: cannot be judged")))
        << '\n';
    Notes(out, w, s.notes);
}

// Maps an ANOVA source key to words. Any key not listed, "total" among them, is said as total.
const char *SourceWords(const std::string &source) {
    if (source == "part") return QT_TRANSLATE_NOOP("GaugeStudy", "part");
    if (source == "operator") return QT_TRANSLATE_NOOP("GaugeStudy", "operator");
    if (source == "part*operator") return QT_TRANSLATE_NOOP("GaugeStudy", "part × operator");
    if (source == "repeatability") return QT_TRANSLATE_NOOP("GaugeStudy", "repeatability");
    return QT_TRANSLATE_NOOP("GaugeStudy", "total");
}

void SayGrr(std::ostream &out, const Words &w, const GrrStudy &s) {
    out << "  "
        << w(QT_TRANSLATE_NOOP("GaugeStudy", "type %1: %2 parts, %3 operators, %4 trials, α %5"),
             {std::to_string(s.type), std::to_string(s.parts), std::to_string(s.operators), std::to_string(s.trials),
              Figure(s.alpha, "%.4Lg")})
        << '\n';
    out << "  " << w(QT_TRANSLATE_NOOP("GaugeStudy", "analysis of variance (source, df, SS, MS, F, p):")) << '\n';
    for (const GrrStudy::Row &r : s.anova)
        out << "    " << w(SourceWords(r.source)) << "  " << r.df << "  " << Figure(r.ss) << "  " << Figure(r.ms)
            << "  " << Figure(r.f, "%.4Lg") << "  " << Figure(r.p, "%.4Lg") << '\n';
    out << "  "
        << w(QT_TRANSLATE_NOOP("GaugeStudy",
                               "variance components (variance, % of the study variation, % of the tolerance):"))
        << '\n';
    // Pairs each label with a pointer to a Components member, so one loop reads the same component
    // from the variance, study and tolerance objects.
    const std::pair<const char *, std::optional<long double> GrrStudy::Components::*> rows[] = {
        {QT_TRANSLATE_NOOP("GaugeStudy", "repeatability (EV)"), &GrrStudy::Components::repeatability},
        {QT_TRANSLATE_NOOP("GaugeStudy", "reproducibility (AV)"), &GrrStudy::Components::reproducibility},
        {QT_TRANSLATE_NOOP("GaugeStudy", "operator"), &GrrStudy::Components::op},
        {QT_TRANSLATE_NOOP("GaugeStudy", "part × operator"), &GrrStudy::Components::interaction},
        {QT_TRANSLATE_NOOP("GaugeStudy", "GRR"), &GrrStudy::Components::grr},
        {QT_TRANSLATE_NOOP("GaugeStudy", "part to part (PV)"), &GrrStudy::Components::part},
        {QT_TRANSLATE_NOOP("GaugeStudy", "total"), &GrrStudy::Components::total}};
    for (const auto &[name, member] : rows)
        out << "    " << w(name) << "  " << Figure(s.variance.*member) << "  "
            << Figure(s.percentStudy.*member, "%.2Lf") << "  " << Figure(s.percentTolerance.*member, "%.2Lf") << '\n';
    out << "  "
        << w(QT_TRANSLATE_NOOP("GaugeStudy", "number of distinct categories: %1"),
             {s.ndc ? std::to_string(*s.ndc) : "–"})
        << '\n';
    // With a verdict, anything other than Acceptable or Conditional is said as not acceptable.
    const char *verdict = !s.verdict ? QT_TRANSLATE_NOOP("GaugeStudy", "verdict: cannot be judged")
                          : *s.verdict == GrrStudy::Verdict::Acceptable
                              ? QT_TRANSLATE_NOOP("GaugeStudy", "verdict: acceptable")
                          : *s.verdict == GrrStudy::Verdict::Conditional
                              ? QT_TRANSLATE_NOOP("GaugeStudy", "verdict: conditionally acceptable")
                              : QT_TRANSLATE_NOOP("GaugeStudy", "verdict: not acceptable");
    out << "  " << w(verdict) << '\n';
    Notes(out, w, s.notes);
}

}  // namespace

void StudyWords::Say(std::ostream &out, const StudyAnalysis &analysis, const StudyTranslate &translate) {
    const Words w(translate);
    if (analysis.type1) SayType1(out, w, *analysis.type1);
    else if (analysis.grr) SayGrr(out, w, *analysis.grr);
}

// Builds a Words for this single call and fills in the arguments.
std::string StudyWords::Text(const char *text, std::vector<std::string> args, const StudyTranslate &translate) {
    return Words(translate)(text, std::move(args));
}
