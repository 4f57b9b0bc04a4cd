#pragma once

#include <QString>
#include <string>
#include <vector>

// One A4 page on one part, written as a PDF: who wrote it, the part and its
// times, the port, the trend chart and the polar plot as the window draws
// them (replayed from the readings, as vectors), the radii and roundness,
// tolerance and verdict, the 30 diameters, the bar chart of the even
// harmonics and the note on what a two-point measurement cannot see.
//
// The caller fills in the texts; values that must be exact (radii,
// roundness, tolerance) come as the decimal texts the caller writes to its
// records, so the page and the records agree to the digit.
struct PartReport {
    QString program;     // "roundness"
    QString version;     // "1.0.0"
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
    QString toleranceMm;  // empty: none set
    QString verdict;      // "PASS", "FAIL" or empty

    // Writes the page to path (replaced as a whole, never left half
    // written). Returns an empty text, or what went wrong in words.
    QString Write(const QString &path) const;
};
