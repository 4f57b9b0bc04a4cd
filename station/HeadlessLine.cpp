/*
 * Builds the English line for a written part. An incomplete part gives only its sample count
 * against Gauge::kMaxSamples. A complete one gives roundness and sample count, then the verdict's
 * log text and the process signals, each only when not empty.
 */
#include "HeadlessLine.h"

#include "GaugeFacts.h"
#include "PartFigures.h"
#include "PartVerdict.h"

std::string HeadlessLine::For(const PartRow &row) {
    // An unfinished part is never printed like a measured one.
    if (!row.complete)
        return "part " + std::to_string(row.part) + ": incomplete, " + std::to_string(row.digits.size()) + " of " +
               std::to_string(Gauge::kMaxSamples) + " samples" +
               (row.revision > 1 ? ", revision " + std::to_string(row.revision) : "");
    std::string line = "part " + std::to_string(row.part) + ": roundness " + PartFigures(row.digits).Roundness() +
                       " mm, " + std::to_string(row.digits.size()) + " samples";
    // Revision 1 is left out, as in the incomplete line.
    if (row.revision > 1) line += ", revision " + std::to_string(row.revision);
    const std::string verdict = PartVerdict(row.digits, row.complete, row.RowLimits()).LogText();
    if (!verdict.empty()) line += ", " + verdict;
    return row.processSignals.empty() ? line : line + ", process signals " + row.processSignals;
}
