#pragma once

#include "ProcessNote.h"

// Why a file cannot be a study: the reason (QT_TRANSLATE_NOOP("GaugeStudy",
// ...)) and the line it was found on, 0 when it is the file as a whole.
struct StudyProblem {
    long line = 0;
    ProcessNote reason;
};
