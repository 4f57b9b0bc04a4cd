#pragma once

#include <ostream>

#include "GrrStudy.h"
#include "Type1Study.h"

// A study's figures as JSON objects for the quality engineer's scripts: in the
// file's unit (mm for the gauge), null where a figure cannot be given with the
// reason in "notes" (English).
class StudyJson {
public:
    static void Write(std::ostream &out, const Type1Study &study);
    static void Write(std::ostream &out, const GrrStudy &study);
};
