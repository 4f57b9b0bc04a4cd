#pragma once

#include <vector>

#include "StudyProblem.h"
#include "StudyRow.h"
#include "StudyTable.h"

// The rows of a study checked against its design, nothing guessed: a type 1
// study is one master, one operator, trials 1 … n; a crossed study is every
// part by every operator with trials 1 … r, at least two parts and two trials,
// several operators for type 2 and one for type 3.
class StudyDesign {
public:
    static bool Type1Values(const std::vector<StudyRow> &rows, std::vector<long double> &values, StudyProblem &problem);
    static bool Crossed(const std::vector<StudyRow> &rows, int type, StudyTable &table, StudyProblem &problem);
};
