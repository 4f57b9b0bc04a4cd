#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Failure.h"
#include "GaugeFacts.h"

// One row of parts.csv as read back; the views hold only during the call
// that hands it over. A 1.1.0 row has revision 1 and no size limits,
// reasons or signals.
struct PartRecord {
    std::string_view file;  // the file's name (parts.csv, parts-2.csv ...)
    long line = 0;          // where the row starts, from 1
    long part = 0;
    int revision = 1;
    bool complete = false;
    int samples = 0;
    std::string_view id, started, finished, device;  // the spreadsheet guard undone
    std::string_view maxRadius, minRadius, avgRadius, roundness, tolerance, verdict;
    std::array<std::string_view, Gauge::kMaxSamples> diameters;  // empty past samples
    std::string_view ovality, dominantUpr;
    std::string_view sizeMin, sizeMax, reasons, processSignals;
};

// The same row with its own copies, for the few that are kept.
struct PartResult {
    std::string file;
    long line = 0;
    long part = 0;
    int revision = 1;
    bool complete = false;
    int samples = 0;
    std::string id, started, finished, device;
    std::string maxRadius, minRadius, avgRadius, roundness, tolerance, verdict;
    std::vector<std::string> diameters;  // one per sample
    std::string ovality, dominantUpr;
    std::string sizeMin, sizeMax, reasons, processSignals;

    explicit PartResult(const PartRecord &record);
};

// Reads back every parts*.csv of ours in a records folder, in the order the
// rows were written: parts.csv, parts-2.csv, ... (a file with another header
// is passed over, as the writer passes it over). Files are mapped, not
// copied, so a year of parts reads in well under a second.
class PartRecords {
public:
    // A row that could not be read: torn by a crash, or not of our shape.
    struct Skipped {
        enum class Why { Torn, Shape };
        std::string file;
        long line = 0;
        Why why = Why::Shape;
        // In words: RowTorn, or the first value its column does not allow
        // (RowBadValue "samples" "31") or a row of the wrong length.
        Failure problem;
    };

    using Visit = std::function<void(const PartRecord &)>;

    // Our parts files in the folder, in order.
    static std::vector<std::filesystem::path> Files(const std::filesystem::path &folder);
    // Hands every row to visit, in order. Returns the rows skipped.
    static std::vector<Skipped> Scan(const std::filesystem::path &folder, const Visit &visit);
    static std::vector<Skipped> ScanFile(const std::filesystem::path &file, const Visit &visit);
    // The result of each part: its latest revision (the highest; the later
    // row of two alike), ordered by part number.
    static std::vector<PartResult> Latest(const std::filesystem::path &folder, std::vector<Skipped> *skipped = nullptr);
};
