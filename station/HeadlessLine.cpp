#include "HeadlessLine.h"

#include "PartFigures.h"
#include "PartVerdict.h"

std::string HeadlessLine::For(const PartRow &row) {
    std::string line = "part " + std::to_string(row.part) + ": roundness " + PartFigures(row.digits).Roundness() +
                       " mm, " + std::to_string(row.digits.size()) + " samples";
    if (row.revision > 1) line += ", revision " + std::to_string(row.revision);
    const std::string verdict = PartVerdict(row.digits, row.complete, row.RowLimits()).LogText();
    if (!verdict.empty()) line += ", " + verdict;
    return row.processSignals.empty() ? line : line + ", process signals " + row.processSignals;
}
