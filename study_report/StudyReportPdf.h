#pragma once

#include <QString>
#include <ostream>

#include "Failure.h"
#include "StudyAnalysis.h"
#include "StudyFile.h"

// A gauge study's report: one A4 page per characteristic (the mean diameter,
// the roundness) with the set-up, who measured and when, the figures and the
// verdict, and the study's charts as vectors: the run chart of a type 1
// study; the components, the measurements by part and by operator, the
// operator × part interaction and the ranges by operator of a GR&R.
class StudyReportPdf {
public:
    // study-<n>.pdf, beside the study's CSV.
    static QString FileName(long study);
    // Writes the report (replaced as a whole). Returns no failure, or what went wrong.
    static Failure Write(const StudyFile::Study &study, const StudyAnalysis::Both &analysis, const QString &path);
    // `roundness --gauge-study FILE --pdf PDF`: the report of a study's own
    // file, once its figures are said. 0; 2 for a file that is no study's own
    // or cannot be one; 1 when the PDF cannot be written. Needs a QGuiApplication.
    static int Command(const QString &studyFile, const QString &pdf, std::ostream &err);
};
