#pragma once

#include <string>
#include <vector>

#include "Limits.h"
#include "PartVerdict.h"
#include "Tolerance.h"

// One part as parts.csv keeps it.
struct PartRow {
    // The largest part number: 2^53 - 1, the largest whole number every
    // reader of the records keeps exactly (a JSON reader or a spreadsheet
    // holds a number as a double). No part is numbered beyond it.
    static constexpr long kLargestPart = 9'007'199'254'740'991L;

    long part = 0;
    std::string id;
    std::string started, finished;  // LocalTime::Iso
    std::string device;
    std::vector<int> digits;  // the gauge digits of the accepted readings, in order
    bool complete = false;
    Tolerance tolerance;
    // The form of a complete part (empty otherwise): its ovality in mm and
    // the number of undulations per revolution of its largest even harmonic.
    std::string ovalityMm;
    std::string dominantUpr;
    // A part reopened by Discard and completed again is written anew with the
    // next revision; the earlier row stays.
    int revision = 1;
    // The size limits it was judged against, as exact decimals (empty: none).
    std::string sizeMinMm, sizeMaxMm;
    // The checks a failed part did not pass, ';'-separated (roundness,
    // size_min, size_max); the process signals it raised (roundness:R4;...).
    std::string reasons;
    std::string processSignals;
    // Who measured it (empty: nobody signed in), the program's version and
    // the gauge: the port's stable name, with the adapter's serial number
    // where it is known.
    std::string operatorId;
    std::string programVersion;
    std::string gauge;

    // Takes the limits into the row (tolerance, size limits) and the codes of
    // the checks the part fails into reasons; the verdict with its figures.
    PartVerdict Judge(const Limits &limits);
    // The limits the row holds.
    Limits RowLimits() const;
    // "PASS" or "FAIL" for a complete part with a limit set (tolerance or
    // size); else empty.
    std::string Verdict() const;
    // The CSV line, without its end.
    std::string Line() const;
    // The column of a sample's diameter (0-based): d01 ... d30.
    static std::string DiameterColumn(int sample);
};
