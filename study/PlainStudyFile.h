#pragma once

#include <string_view>
#include <vector>

#include "RecordKinds.h"
#include "StudyProblem.h"
#include "StudyRow.h"

// A study as a plain CSV of one characteristic: the header
// part,operator,trial,value and one measurement a row; the value a plain
// decimal with a '.' point, the trial a whole number from 1. Blank lines are
// passed over; anything else that is not such a row is refused with its line.
class PlainStudyFile {
public:
    static constexpr const char *kHeader = "part,operator,trial,value";
    static constexpr int kMaxTrial = RecordKinds::kMaxStudyTrial;

    static bool Read(std::string_view text, std::vector<StudyRow> &rows, StudyProblem &problem);
    // A value as the file gives it: a finite decimal, nothing around it but blanks.
    static bool Number(std::string_view text, long double &value);
    // A trial number 1 … kMaxTrial.
    static bool Trial(std::string_view text, int &trial);
};
