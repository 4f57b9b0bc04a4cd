#include "StudyFile.h"

#include <cstdio>

#include "CsvFile.h"
#include "CsvReader.h"
#include "GaugeFacts.h"
#include "PartFigures.h"
#include "PlainStudyFile.h"

namespace {

const char *const kColumns[] = {"record",
                                "time",
                                "study",
                                "type",
                                "part",
                                "operator",
                                "trial",
                                "diameter",
                                "roundness",
                                "digits",
                                "reference_diameter",
                                "reference_roundness",
                                "tolerance_diameter",
                                "tolerance_roundness",
                                "alpha",
                                "plan"};
constexpr std::size_t kCount = sizeof kColumns / sizeof kColumns[0];
enum Column {
    kRecord,
    kTime,
    kStudy,
    kType,
    kPart,
    kOperator,
    kTrial,
    kDiameter,
    kRoundness,
    kDigits,
    kReferenceDiameter,
    kReferenceRoundness,
    kToleranceDiameter,
    kToleranceRoundness,
    kAlpha,
    kPlan
};

std::string Join(const std::vector<std::string> &fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
    return line;
}

std::string Decimal(const std::optional<long double> &v) {
    if (!v) return "";
    char text[48];
    std::snprintf(text, sizeof text, "%.5Lf", *v);
    return text;
}

bool Fail(StudyProblem &problem, long line, const char *reason, std::vector<std::string> args = {}) {
    problem = {line, {reason, std::move(args)}};
    return false;
}

bool OptionalNumber(std::string_view text, std::optional<long double> &value) {
    if (text.empty()) return true;
    long double v = 0;
    if (!PlainStudyFile::Number(text, v)) return false;
    value = v;
    return true;
}

}  // namespace

std::string StudyFile::Header() {
    std::string header;
    // Appended piece by piece: GCC 12 at -O3 misreads "," + string as an
    // overlapping copy (-Wrestrict, GCC bug 105329).
    for (std::size_t i = 0; i < kCount; ++i) {
        if (i) header += ',';
        header += kColumns[i];
    }
    return header;
}

std::string StudyFile::SetupLine(const Setup &s) {
    std::vector<std::string> f(kCount);
    f[kRecord] = "setup";
    f[kTime] = s.time;
    f[kStudy] = std::to_string(s.study);
    f[kType] = std::to_string(s.type);
    f[kPart] = CsvFile::Text(s.parts);
    std::string ops;
    for (std::size_t i = 0; i < s.operators.size(); ++i) ops += (i ? ";" : "") + s.operators[i];
    f[kOperator] = CsvFile::Text(ops);
    f[kTrial] = std::to_string(s.trials);
    f[kReferenceDiameter] = Decimal(s.referenceDiameter);
    f[kReferenceRoundness] = Decimal(s.referenceRoundness);
    f[kToleranceDiameter] = Decimal(s.toleranceDiameter);
    f[kToleranceRoundness] = Decimal(s.toleranceRoundness);
    char alpha[32];
    std::snprintf(alpha, sizeof alpha, "%.4Lg", s.alpha);
    f[kAlpha] = alpha;
    f[kPlan] = CsvFile::Text(s.plan);
    return Join(f);
}

std::string StudyFile::TrialLine(long study, const std::string &time, const std::string &part, const std::string &op,
                                 int trial, const std::vector<int> &digits) {
    std::vector<std::string> f(kCount);
    f[kRecord] = "trial";
    f[kTime] = time;
    f[kStudy] = std::to_string(study);
    f[kPart] = CsvFile::Text(part);
    f[kOperator] = CsvFile::Text(op);
    f[kTrial] = std::to_string(trial);
    long long sum = 0;
    std::string list;
    for (int d : digits) {
        sum += Gauge::DiameterSteps(d);
        char text[8];
        std::snprintf(text, sizeof text, "%03d", d);
        if (!list.empty()) list += ' ';  // piece by piece: GCC 12 -Wrestrict at -O3
        list += text;
    }
    // The mean diameter rounded half up to 0.00001 mm, from whole steps.
    const long long n = static_cast<long long>(digits.size());
    const long long tenths = n ? (sum * 20 + n) / (2 * n) : 0;
    f[kDiameter] = Gauge::Fixed(tenths, Gauge::kStepDecimals + 1);
    f[kRoundness] = PartFigures(digits).Roundness();
    f[kDigits] = list;
    return Join(f);
}

std::string StudyFile::DiscardLine(long study, const std::string &time, const std::string &part, const std::string &op,
                                   int trial) {
    std::vector<std::string> f(kCount);
    f[kRecord] = "discard";
    f[kTime] = time;
    f[kStudy] = std::to_string(study);
    f[kPart] = CsvFile::Text(part);
    f[kOperator] = CsvFile::Text(op);
    f[kTrial] = std::to_string(trial);
    return Join(f);
}

bool StudyFile::IsStudyFile(std::string_view text) {
    const std::string header = Header();
    return text.substr(0, header.size()) == header;
}

bool StudyFile::Read(std::string_view text, Study &study, StudyProblem &problem) {
    CsvReader reader(text);
    CsvReader::Record record;
    bool header = false, setup = false;
    while (reader.Next(record)) {
        if (!header) {
            if (!IsStudyFile(text)) return Fail(problem, 1, QT_TRANSLATE_NOOP("GaugeStudy", "not a study's file"));
            header = true;
            continue;
        }
        if (record.fields.size() == 1 && record.fields[0].empty()) continue;
        if (!record.complete) return Fail(problem, record.line, QT_TRANSLATE_NOOP("GaugeStudy", "the row is cut off"));
        if (record.fields.size() != kCount)
            return Fail(problem, record.line, QT_TRANSLATE_NOOP("GaugeStudy", "%1 fields where a row has %2"),
                        {std::to_string(record.fields.size()), std::to_string(kCount)});
        const auto &f = record.fields;
        const std::string kind(f[kRecord]);
        if (kind == "setup") {
            if (setup) return Fail(problem, record.line, QT_TRANSLATE_NOOP("GaugeStudy", "a second set-up row"));
            setup = true;
            Setup &s = study.setup;
            s.line = record.line;
            s.time = std::string(f[kTime]);
            s.study = std::atol(std::string(f[kStudy]).c_str());
            s.type = f[kType] == "1" ? 1 : f[kType] == "2" ? 2 : f[kType] == "3" ? 3 : 0;
            if (!s.type)
                return Fail(problem, record.line, QT_TRANSLATE_NOOP("GaugeStudy", "the type '%1' is not 1, 2 or 3"),
                            {std::string(f[kType])});
            s.parts = CsvReader::Text(f[kPart]);
            const std::string ops = CsvReader::Text(f[kOperator]);
            for (std::size_t at = 0; at <= ops.size();) {
                const std::size_t end = std::min(ops.find(';', at), ops.size());
                if (end > at) s.operators.push_back(ops.substr(at, end - at));
                at = end + 1;
            }
            if (!PlainStudyFile::Trial(f[kTrial], s.trials))
                return Fail(problem, record.line,
                            QT_TRANSLATE_NOOP("GaugeStudy", "the trial '%1' is not a whole number from 1 to %2"),
                            {std::string(f[kTrial]), std::to_string(PlainStudyFile::kMaxTrial)});
            long double alpha = 0;
            if (!OptionalNumber(f[kReferenceDiameter], s.referenceDiameter) ||
                !OptionalNumber(f[kReferenceRoundness], s.referenceRoundness) ||
                !OptionalNumber(f[kToleranceDiameter], s.toleranceDiameter) ||
                !OptionalNumber(f[kToleranceRoundness], s.toleranceRoundness) ||
                !PlainStudyFile::Number(f[kAlpha], alpha) || !(alpha > 0 && alpha < 1))
                return Fail(
                    problem, record.line,
                    QT_TRANSLATE_NOOP("GaugeStudy", "a reference, tolerance or α of the set-up is not a number"));
            s.alpha = alpha;
            s.plan = CsvReader::Text(f[kPlan]);
            continue;
        }
        if (!setup) return Fail(problem, record.line, QT_TRANSLATE_NOOP("GaugeStudy", "a row before the set-up row"));
        if (kind != "trial" && kind != "discard")
            return Fail(problem, record.line,
                        QT_TRANSLATE_NOOP("GaugeStudy", "the record '%1' is not setup, trial or discard"), {kind});
        StudyRow row;
        row.line = record.line;
        row.part = CsvReader::Text(f[kPart]);
        row.op = CsvReader::Text(f[kOperator]);
        if (!PlainStudyFile::Trial(f[kTrial], row.trial))
            return Fail(problem, record.line,
                        QT_TRANSLATE_NOOP("GaugeStudy", "the trial '%1' is not a whole number from 1 to %2"),
                        {std::string(f[kTrial]), std::to_string(PlainStudyFile::kMaxTrial)});
        if (kind == "discard") {
            bool found = false;
            for (auto t = study.trials.rbegin(); t != study.trials.rend() && !found; ++t)
                if (t->diameter.part == row.part && t->diameter.op == row.op && t->diameter.trial == row.trial) {
                    study.trials.erase(std::next(t).base());
                    found = true;
                }
            if (!found)
                return Fail(problem, record.line,
                            QT_TRANSLATE_NOOP("GaugeStudy", "a discard of a trial that is not there"));
            continue;
        }
        Trial trial;
        trial.time = std::string(f[kTime]);
        trial.digits = std::string(f[kDigits]);
        trial.diameter = trial.roundness = row;
        if (!PlainStudyFile::Number(f[kDiameter], trial.diameter.value) ||
            !PlainStudyFile::Number(f[kRoundness], trial.roundness.value))
            return Fail(problem, record.line,
                        QT_TRANSLATE_NOOP("GaugeStudy", "the diameter '%1' or the roundness '%2' is not a number"),
                        {std::string(f[kDiameter]), std::string(f[kRoundness])});
        study.trials.push_back(std::move(trial));
    }
    if (!header) return Fail(problem, 0, QT_TRANSLATE_NOOP("GaugeStudy", "not a study's file"));
    if (!setup) return Fail(problem, 0, QT_TRANSLATE_NOOP("GaugeStudy", "no set-up row"));
    return true;
}
