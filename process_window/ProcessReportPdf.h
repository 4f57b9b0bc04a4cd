#pragma once

#include <QString>

#include "Failure.h"
#include "ProcessRecords.h"

// The process report: one A4 page per characteristic for a stage, with its
// individuals and moving-range charts and its histogram as vectors, the
// figures and the method in two sentences; written to the records folder as
// process-stage-<n>.pdf.
class ProcessReportPdf {
public:
    // The file it writes for stage n in the folder.
    static QString FileName(int stage);
    // Writes the report of `stage` (replaced as a whole). Returns no
    // failure, or what went wrong.
    static Failure Write(const ProcessRecords &records, int stage, const QString &path);
};
