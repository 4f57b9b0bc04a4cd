#include "PartRow.h"

#include "CsvFile.h"
#include "PartFigures.h"

namespace {
constexpr int kColumns = 30;
}

std::string PartRow::Verdict() const {
    if (!complete || !tolerance.IsSet()) return "";
    return tolerance.Passes(PartFigures(digits).RoundnessHundredThousandths()) ? "PASS" : "FAIL";
}

std::string PartRow::Line() const {
    const PartFigures figures(digits);
    std::string line = std::to_string(part) + "," + CsvFile::Text(id) + "," + CsvFile::Quote(started) + "," +
                       CsvFile::Quote(finished) + "," + CsvFile::Text(device) + "," +
                       std::to_string(figures.Samples()) + "," + (complete ? "yes" : "no") + "," + figures.MaxRadius() +
                       "," + figures.MinRadius() + "," + figures.AverageRadius() + "," + figures.Roundness() + "," +
                       tolerance.Text() + "," + Verdict();
    for (int i = 0; i < kColumns; ++i) {
        line += ',';
        if (i < figures.Samples()) line += figures.Diameter(i);
    }
    return line + "," + ovalityMm + "," + dominantUpr + "," + std::to_string(revision) + "," + sizeMinMm + "," +
           sizeMaxMm + "," + reasons + "," + processSignals;
}
