#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// A records folder of many parts, written as the station writes parts.csv
// (PartRow's lines under the parts header) but in one buffered stream: a year
// of a busy station in a few seconds. Roundness is skewed, as real roundness
// is; the diameter drifts slowly; every 500th part has a second revision.
class PartsGenerator {
public:
    // Writes folder/parts.csv with `parts` parts; returns its size in bytes.
    // Throws std::runtime_error when the file cannot be written.
    static std::uintmax_t Write(const std::filesystem::path &folder, long parts, unsigned seed = 1);
};
