#pragma once

#include <QString>

#include "Failure.h"
#include "ProcessRecords.h"

// The process report: one A4 page per characteristic for a stage, each
// headed by where it comes from (station, records folder, stage with its
// reason and start, its parts and their time range, when it was made and by
// which program version), with its individuals and moving-range charts and
// its histogram as vectors across the page, the figures, the stage's signals
// (part, time, rule in words) and the method; written to the records folder
// as process-stage-<n>.pdf.
class ProcessReportPdf {
public:
    // The file it writes for stage n in the folder.
    static QString FileName(int stage);
    // Writes the report of `stage` (replaced as a whole). Returns no
    // failure, or what went wrong.
    // `station`: the station's name, as the records and the database name it.
    static Failure Write(const ProcessRecords &records, int stage, const QString &path, const QString &station);
};
