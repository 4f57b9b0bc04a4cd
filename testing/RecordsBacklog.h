#pragma once

#include <filesystem>
#include <string>

// Records made up for the database tests and benchmarks: parts with their
// readings, written by the records' own row writers.
namespace RecordsBacklog {

struct Backlog {
    long firstPart = 1;
    long parts = 10;
    bool oldHeader = false;    // parts.csv with the 1.1.0 header
    bool awkwardTexts = true;  // texts with commas, quotes, tabs, backslashes, a guarded '=' …
    int year = 2026;           // the year of the parts' times (numbers begun anew, measured later)
};
// Appends parts with their readings (31 a part: 30 accepted, one rejected)
// to readings.csv and parts.csv, made with their headers when missing.
void AddBacklog(const std::filesystem::path &folder, const Backlog &backlog);
// Appends raw text to a file.
void Append(const std::filesystem::path &file, const std::string &text);

}  // namespace RecordsBacklog
