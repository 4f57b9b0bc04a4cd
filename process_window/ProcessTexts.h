#pragma once

#include <QString>
#include <vector>

#include "CapabilityFigures.h"
#include "ProcessMonitor.h"
#include "ProcessNote.h"
#include "RunRules.h"

// The process's words in the user's language: the characteristics, what a
// rule saw, the status line's text and the notes of the figures.
class ProcessTexts {
public:
    // "Roundness", "Mean diameter", "Largest diameter", "Smallest diameter"
    static QString Name(Characteristic c);
    // "8 parts in a row above the centre line"
    static QString Rule(const RunRules::Hit &hit);
    // "Process: roundness, 8 parts in a row above the centre line; diameter, ..."
    static QString Status(const std::vector<ProcessMonitor::Signal> &fired);
    // "roundness baseline has 1 point to review"
    static QString ToReview(const ProcessMonitor::ToReview &review);
    static QString Note(const ProcessNote &note);
    // A figure in mm or an index, or "–".
    static QString Mm(std::optional<long double> value);
    static QString Index(std::optional<long double> value);
    // Parts per million, or "–".
    static QString Ppm(std::optional<long double> value);
    // "0.96 (0.72–1.43, 95 %)", or the index alone when it has no interval.
    static QString IndexWithInterval(const CapabilityIndex &index);
};
