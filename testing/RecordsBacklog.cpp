/*
 * Generates deterministic part and reading rows and appends them to readings.csv and parts.csv in
 * a folder. AddBacklog starts each file with its header only when the file does not exist yet. It
 * builds 31 readings per part through the ReadingRow and PartRow writers. It writes through Append
 * whenever the readings buffer passes 16 MiB, and once more at the end. Time derives every
 * timestamp from the year, part number and second.
 */
#include "RecordKinds.h"
#include "RecordsBacklog.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "PartRow.h"
#include "ReadingRow.h"
#include "Records.h"

namespace fs = std::filesystem;

namespace RecordsBacklog {

// Opens in append mode on each call and throws when the flush fails.
void Append(const fs::path &file, const std::string &text) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

namespace {
// Gives a December time: day 1 + part % 28, hour part % 24, minute (part / 24) % 60, and zone
// -05:30 for multiples of 7. For example, part 30 with second 5 gives
// year-12-03T06:01:05.185+01:00.
std::string Time(int year, long part, int second) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-12-%02ldT%02ld:%02d:%02d.%03d%s", year, 1 + part % 28, part % 24,
                  static_cast<int>((part / 24) % 60), second % 60, (second * 37) % 1000,
                  part % 7 == 0 ? "-05:30" : "+01:00");
    return text;
}
}  // namespace

void AddBacklog(const fs::path &folder, const Backlog &backlog) {
    const fs::path readingsPath = folder / "readings.csv";
    const fs::path partsPath = folder / "parts.csv";
    std::string readings, parts;
    if (!fs::exists(readingsPath)) readings = std::string(Records::ReadingsHeader()) + "\n";
    if (!fs::exists(partsPath))
        parts = std::string(backlog.oldHeader ? Records::PartsHeader110() : Records::PartsHeader()) + "\n";
    for (long part = backlog.firstPart; part < backlog.firstPart + backlog.parts; ++part) {
        PartRow row;
        row.part = part;
        // Every third part gets an id with a leading '=', a comma, quotes, a tab and a backslash.
        row.id = backlog.awkwardTexts && part % 3 == 0 ? "=4711, \"B\"\t\\x" : "P-" + std::to_string(part);
        row.started = Time(backlog.year, part, 0);
        row.device = "/dev/ttyUSB0";
        for (int i = 1; i <= 31; ++i) {
            ReadingRow reading;
            reading.part = part;
            reading.time = Time(backlog.year, part, i);
            // The 17th reading is the rejected one and takes no index. The others are numbered
            // from row.digits' size, so the indexes run 1 to 30 with no gap.
            if (i == 17) {
                reading.status = ReadingRow::Status::Rejected;
                reading.text = "14.9x";
                reading.message = backlog.awkwardTexts ? "'14.9x' is no number, \"really\"" : "no number";
            } else {
                // Stays within 200 to 299. For example, part 1, reading 1: (7 + 13) % 100 + 200 =
                // 220, giving text 14.92200.
                const int digits = static_cast<int>((part * 7 + i * 13) % 100) + 200;
                reading.index = static_cast<int>(row.digits.size()) + 1;
                reading.digits = digits;
                reading.text = "14.9" + std::to_string(digits) + "0";
                row.digits.push_back(digits);
            }
            readings += reading.Line() + "\n";
        }
        row.finished = Time(backlog.year, part, 59);
        row.complete = true;
        Failure error;
        Tolerance::Parse("0.0025", row.tolerance, error);
        row.ovalityMm = "0.00" + std::to_string(100 + part % 50);
        row.dominantUpr = std::to_string(2 * (1 + part % 5));
        if (!backlog.oldHeader) {
            // Revision 2 for every fourth part, else 1; every fifth part also gets size limits.
            row.revision = 1 + static_cast<int>(part % 4 == 0);
            if (part % 5 == 0) {
                row.sizeMinMm = "14.9200";
                row.sizeMaxMm = "14.9300";
            }
        }
        std::string line = row.Line();
        // Cuts at the last comma once for each field the newest parts version has beyond version
        // 1.
        if (backlog.oldHeader) {
            // The 1.1.0 row: the columns before revision.
            for (int cut = 0; cut < static_cast<int>(RecordKinds::Parts().Fields(RecordKinds::Parts().Versions()) -
                                                     RecordKinds::Parts().Fields(1));
                 ++cut)
                line.erase(line.rfind(','));
        }
        parts += line + "\n";
        // Written out past 16 MiB of readings so memory stays bounded for large backlogs. Parts go
        // along so both files grow together.
        if (readings.size() > (16u << 20)) {
            Append(readingsPath, readings);
            Append(partsPath, parts);
            readings.clear();
            parts.clear();
        }
    }
    // Writes the remainder, which also carries the headers when parts is 0 and the files were
    // missing.
    Append(readingsPath, readings);
    Append(partsPath, parts);
}

}  // namespace RecordsBacklog
