#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "GaugeStudyCommand.h"
#include "StudyAnalysis.h"

// A study's figures in words, a line each, for the command line and the
// report: in the user's language through `translate` (English without it),
// numbers with a '.'; a figure that cannot be given is '–'.
class StudyWords {
public:
    static void Say(std::ostream &out, const StudyAnalysis &analysis, const StudyTranslate &translate);
    // A text of the "GaugeStudy" context with %1 … filled in.
    static std::string Text(const char *text, std::vector<std::string> args, const StudyTranslate &translate);
};
