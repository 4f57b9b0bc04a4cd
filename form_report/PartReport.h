#pragma once

#include <QString>
#include <string>
#include <vector>

#include "Failure.h"
#include "Limits.h"
#include "PartVerdict.h"

// One A4 page on one part, written as a PDF of vectors: who wrote it, the
// part, its revision and times, the port, the radii and roundness, the
// limits, the verdict and why, a polar plot of the radius deviation and a
// profile of the diameters drawn for the page, the 30 diameters, the bar
// chart of the even harmonics and the note on what a two-point measurement
// cannot see. A part with fewer than 30 readings is INCOMPLETE, in its title
// and in place of the verdict.
//
// The caller fills in the texts; values that must be exact (radii,
// roundness, tolerance) come as the decimal texts the caller writes to its
// records, so the page and the records agree to the digit.
struct PartReport {
    QString program;     // "roundness"
    QString version;     // "1.0.0"
    QString station;     // the station's name, as the records and the database name it; may be empty
    QString partNumber;  // "17"
    QString partId;      // may be empty
    QString started;     // times as the records write them
    QString finished;
    QString port;  // device and line settings, "/dev/ttyS1 9600 7E2"
    // The texts of the accepted readings, in the order they came (at most
    // 30); every one must decode as the gauge's reading.
    std::vector<std::string> readings;
    QString maxRadiusMm;  // "7.46500"
    QString minRadiusMm;
    QString avgRadiusMm;  // "7.4625667"
    QString roundnessMm;  // "0.00250"
    QString toleranceMm;  // "0.00250"; empty: none set
    QString sizeMinMm;    // smallest diameter allowed, "14.9250"; empty: none
    QString sizeMaxMm;    // largest
    QString verdict;      // "PASS", "FAIL" or empty
    // The checks a failed part did not pass, as PartVerdict gives them.
    std::vector<PartVerdict::Reason> reasons;
    int revision = 1;  // 2, 3, … for a part completed again after a Discard

    bool Complete() const;
    // Fills the tolerance, size limits, verdict, reasons and revision from
    // what the part was judged by, with the records' decimals (a tolerance of
    // 0.0025 shows as 0.00250, as the roundness does).
    void SetJudgement(const Limits &limits, const PartVerdict &judgement, int partRevision);

    // Writes the page to path (replaced as a whole, never left half
    // written). Returns no failure, or what went wrong.
    Failure Write(const QString &path) const;

    // The file's name: "part-17.pdf", "part-17-r2.pdf" for the second
    // revision, "part-17-incomplete.pdf" (or "part-17-r2-incomplete.pdf")
    // for a part not complete.
    static QString FileName(long part, int revision, bool complete);
};
