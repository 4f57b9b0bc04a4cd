#pragma once

#include <optional>
#include <vector>

#include "GrrStudy.h"
#include "StudyFile.h"
#include "StudyProblem.h"
#include "StudyRow.h"
#include "Type1Study.h"

// One characteristic of a study worked out from its rows: the type 1
// figures with the values in trial order, or the GR&R with its table.
struct StudyAnalysis {
    std::optional<Type1Study> type1;
    std::vector<long double> values;  // type 1
    std::optional<GrrStudy> grr;
    StudyTable table;  // types 2 and 3

    // False with the problem when the rows do not make the study's design.
    static bool Compute(int type, const std::vector<StudyRow> &rows, std::optional<long double> reference,
                        std::optional<long double> tolerance, std::optional<long double> step, long double alpha,
                        StudyAnalysis &analysis, StudyProblem &problem);

    // A study's own file: the mean diameter and the roundness.
    struct Both;
    static bool Compute(const StudyFile::Study &study, Both &both, StudyProblem &problem);
};

struct StudyAnalysis::Both {
    StudyAnalysis diameter, roundness;
};
