#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StudyProblem.h"
#include "StudyRow.h"

// A study's own CSV in the records folder (studies/study-<n>.csv), append
// only: one `setup` row, then a `trial` row per complete measurement with
// its time, operator, the 30 readings' digits and both characteristics, and
// a `discard` row for a trial taken back (the latest row of that trial no
// longer counts). Exact decimals with a '.' point; the columns are in the README.
class StudyFile {
public:
    struct Setup {
        long line = 0;
        std::string time;
        long study = 0;
        int type = 1;       // 1, 2 or 3
        std::string parts;  // type 1: the master's name; else the number of parts
        std::vector<std::string> operators;
        int trials = 0;  // placements (type 1) or trials per part and operator
        std::optional<long double> referenceDiameter, referenceRoundness;  // type 1, mm
        std::optional<long double> toleranceDiameter, toleranceRoundness;  // mm
        long double alpha = 0.05L;
        std::string plan;  // the order shown beforehand: part/operator/trial, blank between
    };
    struct Trial {
        std::string time, digits;      // digits: the 30 readings' digits, blank between
        StudyRow diameter, roundness;  // the same part, operator and trial; the values in mm
    };
    struct Study {
        Setup setup;
        std::vector<Trial> trials;  // those that count, in the file's order
    };

    static std::string Header();
    static std::string SetupLine(const Setup &setup);
    // The trial's two characteristics from the readings' digits.
    static std::string TrialLine(long study, const std::string &time, const std::string &part, const std::string &op,
                                 int trial, const std::vector<int> &digits);
    static std::string DiscardLine(long study, const std::string &time, const std::string &part, const std::string &op,
                                   int trial);

    // The version of the header a text begins with (RecordKinds::Studies()); 0: not a study's file.
    static int Version(std::string_view text);
    static bool IsStudyFile(std::string_view text) { return Version(text) != 0; }
    static bool Read(std::string_view text, Study &study, StudyProblem &problem);

    // The gauge's steps: a diameter in 0.0001 mm, a roundness in 0.00005 mm.
    static constexpr long double kDiameterStep = 0.0001L, kRoundnessStep = 0.00005L;
};
