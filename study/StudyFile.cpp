/*
 * Builds the lines of a study's CSV and reads a whole file back into a Study. SetupLine, TrialLine
 * and DiscardLine each fill a Values row by column name and turn it into one line through the
 * studies record kind. Read takes the header version from the first line, skips the header, then
 * needs exactly one setup row before any trial or discard rows. A discard removes the latest
 * counted trial with the same part, operator and trial. Read stops at the first bad row and leaves
 * its reason and line in the StudyProblem.
 */
#include "StudyFile.h"

#include <cstdio>

#include "CsvFile.h"
#include "CsvReader.h"
#include "GaugeFacts.h"
#include "PartFigures.h"
#include "PlainStudyFile.h"
#include "RecordKinds.h"

namespace {

// Every row builder and Read use this one record kind, so the header, the column order and the
// version all come from the same place.
const RecordKind &Kind() { return RecordKinds::Studies(); }

// A row's values by column, as the description orders them.
class Values {
public:
    // One empty string per column, so a column that a row never sets stays blank in its line.
    Values() : values_(Kind().Columns().size()) {}
    // Kind().At turns the column name into its index, and the value is written in place.
    std::string &operator[](std::string_view column) { return values_[Kind().At(column)]; }
    std::string Line() const { return Kind().Line(values_); }

private:
    std::vector<std::string> values_;
};

// What a trial's row and its taking back both name: which trial, when.
Values TrialRow(const char *record, long study, const std::string &time, const std::string &part, const std::string &op,
                int trial) {
    // Trial and discard rows share these six columns, so a discard names its trial with the same
    // part, operator and trial that Read matches on.
    Values f;
    f["record"] = record;
    f["time"] = time;
    f["study"] = std::to_string(study);
    f["part"] = part;
    f["operator"] = op;
    f["trial"] = std::to_string(trial);
    return f;
}

// An absent value becomes an empty field, which Read's OptionalNumber turns back into nullopt. A
// present value is fixed to 5 places: 12.3 gives "12.30000".
std::string Decimal(const std::optional<long double> &v) {
    if (!v) return "";
    char text[48];
    std::snprintf(text, sizeof text, "%.5Lf", *v);
    return text;
}

// α as an exact decimal of at most 6 places, no trailing zeros ("0.05").
std::string Alpha(long double alpha) {
    char text[48];
    std::snprintf(text, sizeof text, "%.6Lf", alpha);
    std::string s = text;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // A whole α also loses its point: 1 prints "1.000000", the zeros go to leave "1.", and then
    // the point goes, giving "1".
    if (s.back() == '.') s.pop_back();
    return s;
}

// Stores the line, the untranslated reason and its arguments in problem and returns false, so each
// check in Read can end with return Fail(...).
bool Fail(StudyProblem &problem, long line, const char *reason, std::vector<std::string> args = {}) {
    problem = {line, {reason, std::move(args)}};
    return false;
}

// Empty text is accepted and leaves value as it was (nullopt in a fresh Setup). Only nonempty text
// that is not a number fails.
bool OptionalNumber(std::string_view text, std::optional<long double> &value) {
    if (text.empty()) return true;
    long double v = 0;
    if (!PlainStudyFile::Number(text, v)) return false;
    value = v;
    return true;
}

}  // namespace

std::string StudyFile::Header() { return Kind().Header(); }

std::string StudyFile::SetupLine(const Setup &s) {
    Values f;
    f["record"] = "setup";
    f["time"] = s.time;
    f["study"] = std::to_string(s.study);
    f["type"] = std::to_string(s.type);
    f["part"] = s.parts;
    // Operators are joined with ';', the separator that Read splits this column on.
    std::string ops;
    for (std::size_t i = 0; i < s.operators.size(); ++i) {
        if (i) ops += ';';
        ops += s.operators[i];
    }
    f["operator"] = ops;
    f["trial"] = std::to_string(s.trials);
    f["reference_diameter"] = Decimal(s.referenceDiameter);
    f["reference_roundness"] = Decimal(s.referenceRoundness);
    f["tolerance_diameter"] = Decimal(s.toleranceDiameter);
    f["tolerance_roundness"] = Decimal(s.toleranceRoundness);
    f["alpha"] = Alpha(s.alpha);
    f["plan"] = s.plan;
    return f.Line();
}

std::string StudyFile::TrialLine(long study, const std::string &time, const std::string &part, const std::string &op,
                                 int trial, const std::vector<int> &digits) {
    // The diameter is summed from whole gauge steps, so the mean is exact before the single
    // rounding.
    Values f = TrialRow("trial", study, time, part, op, trial);
    long long sum = 0;
    std::string list;
    for (int d : digits) {
        sum += Gauge::DiameterSteps(d);
        char text[8];
        // Each reading's digits are padded to three characters: 7 is written "007".
        std::snprintf(text, sizeof text, "%03d", d);
        if (!list.empty()) list += ' ';  // piece by piece: GCC 12 -Wrestrict at -O3
        list += text;
    }
    // The mean diameter rounded half up to 0.00001 mm, from whole steps.
    const long long n = static_cast<long long>(digits.size());
    // (sum·20 + n) / (2n) is sum·10/n rounded half up, in tenths of a step. For a sum of 1 over 4
    // readings, (20 + 4) / 8 = 3, where 2.5 is the exact value. No digits gives 0.
    const long long tenths = n ? (sum * 20 + n) / (2 * n) : 0;
    f["diameter"] = Gauge::Fixed(tenths, Gauge::kStepDecimals + 1);
    f["roundness"] = PartFigures(digits).Roundness();
    f["digits"] = list;
    return f.Line();
}

std::string StudyFile::DiscardLine(long study, const std::string &time, const std::string &part, const std::string &op,
                                   int trial) {
    Values f = TrialRow("discard", study, time, part, op, trial);
    return f.Line();
}

// Only the text up to the first newline is matched. Without a newline, find gives npos and the
// whole text is taken.
int StudyFile::Version(std::string_view text) {
    std::string_view first = text.substr(0, text.find('\n'));
    return Kind().VersionOf(first);
}

bool StudyFile::Read(std::string_view text, Study &study, StudyProblem &problem) {
    const RecordKind &kind = Kind();
    // The version is found before reading, because it decides how many fields a row has and where
    // each column is found in it.
    const int version = Version(text);
    CsvReader reader(text);
    CsvReader::Record record;
    bool header = false, setup = false;
    while (reader.Next(record)) {
        // The first record is the header. It is skipped, but only when Version recognised it.
        if (!header) {
            if (!version) return Fail(problem, 1, QT_TRANSLATE_NOOP("GaugeStudy", "not a study's file"));
            header = true;
            continue;
        }
        // A blank line reads as a single empty field and is passed over.
        if (record.fields.size() == 1 && record.fields[0].empty()) continue;
        if (!record.complete) return Fail(problem, record.line, QT_TRANSLATE_NOOP("GaugeStudy", "the row is cut off"));
        // The field count is the one for this file's header version, so older files with fewer
        // columns still read.
        if (record.fields.size() != kind.Fields(version))
            return Fail(problem, record.line, QT_TRANSLATE_NOOP("GaugeStudy", "%1 fields where a row has %2"),
                        {std::to_string(record.fields.size()), std::to_string(kind.Fields(version))});
        // What the row holds in a column, whichever header its file has.
        const auto field = [&](std::string_view column) { return kind.Field(record.fields, version, kind.At(column)); };
        const std::string type(field("record"));
        if (type != "setup" && type != "trial" && type != "discard")
            return Fail(problem, record.line,
                        QT_TRANSLATE_NOOP("GaugeStudy", "the record '%1' is not setup, trial or discard"), {type});
        if (type == "setup") {
            if (setup) return Fail(problem, record.line, QT_TRANSLATE_NOOP("GaugeStudy", "a second set-up row"));
            setup = true;
            Setup &s = study.setup;
            s.line = record.line;
            s.time = std::string(field("time"));
            s.study = std::atol(std::string(field("study")).c_str());
            const std::string_view t = field("type");
            // Only the exact texts "1", "2" and "3" are types. "01" or " 2" give 0 and fail.
            s.type = t == "1" ? 1 : t == "2" ? 2 : t == "3" ? 3 : 0;
            if (!s.type)
                return Fail(problem, record.line, QT_TRANSLATE_NOOP("GaugeStudy", "the type '%1' is not 1, 2 or 3"),
                            {std::string(t)});
            s.parts = CsvReader::Text(field("part"));
            const std::string ops = CsvReader::Text(field("operator"));
            // at runs up to ops.size() inclusive, so the last piece is taken. Empty pieces are
            // dropped: "A;;B" gives A and B, and empty text gives no operators.
            for (std::size_t at = 0; at <= ops.size();) {
                const std::size_t end = std::min(ops.find(';', at), ops.size());
                if (end > at) s.operators.push_back(ops.substr(at, end - at));
                at = end + 1;
            }
            if (!PlainStudyFile::Trial(field("trial"), s.trials))
                return Fail(problem, record.line,
                            QT_TRANSLATE_NOOP("GaugeStudy", "the trial '%1' is not a whole number from 1 to %2"),
                            {std::string(field("trial")), std::to_string(PlainStudyFile::kMaxTrial)});
            // The four references and tolerances may be blank, but α is required and must lie
            // strictly between 0 and 1. The negated form also rejects NaN.
            long double alpha = 0;
            if (!OptionalNumber(field("reference_diameter"), s.referenceDiameter) ||
                !OptionalNumber(field("reference_roundness"), s.referenceRoundness) ||
                !OptionalNumber(field("tolerance_diameter"), s.toleranceDiameter) ||
                !OptionalNumber(field("tolerance_roundness"), s.toleranceRoundness) ||
                !PlainStudyFile::Number(field("alpha"), alpha) || !(alpha > 0 && alpha < 1))
                return Fail(
                    problem, record.line,
                    QT_TRANSLATE_NOOP("GaugeStudy", "a reference, tolerance or α of the set-up is not a number"));
            s.alpha = alpha;
            s.plan = CsvReader::Text(field("plan"));
        } else {
            // Trial and discard rows need the set-up that comes before them.
            if (!setup)
                return Fail(problem, record.line, QT_TRANSLATE_NOOP("GaugeStudy", "a row before the set-up row"));
            StudyRow row;
            row.line = record.line;
            row.part = CsvReader::Text(field("part"));
            row.op = CsvReader::Text(field("operator"));
            if (!PlainStudyFile::Trial(field("trial"), row.trial))
                return Fail(problem, record.line,
                            QT_TRANSLATE_NOOP("GaugeStudy", "the trial '%1' is not a whole number from 1 to %2"),
                            {std::string(field("trial")), std::to_string(PlainStudyFile::kMaxTrial)});
            // Both rows of a trial carry the same part, operator and trial, so matching on the
            // diameter row is enough. Only the last match goes, and an earlier repeat of the same
            // trial keeps counting.
            if (type == "discard") {
                // The latest trial of that part, operator and trial that still counts.
                bool found = false;
                for (auto t = study.trials.rbegin(); t != study.trials.rend() && !found; ++t)
                    if (t->diameter.part == row.part && t->diameter.op == row.op && t->diameter.trial == row.trial) {
                        study.trials.erase(std::next(t).base());
                        found = true;
                    }
                if (!found)
                    return Fail(problem, record.line,
                                QT_TRANSLATE_NOOP("GaugeStudy", "a discard of a trial that is not there"));
            } else {
                Trial trial;
                trial.time = std::string(field("time"));
                trial.digits = std::string(field("digits"));
                // Both characteristics start as copies of the row, so they share its line, part,
                // operator and trial. Only their values are set apart below.
                trial.diameter = trial.roundness = row;
                if (!PlainStudyFile::Number(field("diameter"), trial.diameter.value) ||
                    !PlainStudyFile::Number(field("roundness"), trial.roundness.value))
                    return Fail(
                        problem, record.line,
                        QT_TRANSLATE_NOOP("GaugeStudy", "the diameter '%1' or the roundness '%2' is not a number"),
                        {std::string(field("diameter")), std::string(field("roundness"))});
                study.trials.push_back(std::move(trial));
            }
        }
        // Every other value as its column allows it, as the database's outbox checks it.
        if (const Failure why = kind.Problem(record.fields, version); why.code == Failure::Code::RowBadValue)
            return Fail(problem, record.line, QT_TRANSLATE_NOOP("GaugeStudy", "the column %1 cannot hold '%2'"),
                        why.args);
    }
    if (!header) return Fail(problem, 0, QT_TRANSLATE_NOOP("GaugeStudy", "not a study's file"));
    if (!setup) return Fail(problem, 0, QT_TRANSLATE_NOOP("GaugeStudy", "no set-up row"));
    return true;
}
