#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Failure.h"
#include "ProcessPart.h"

// The complete parts of a records folder, each by its latest revision, in
// part order: what the charts and the capability are made from.
class ProcessHistory {
public:
    // Reads every parts*.csv of the folder. Rows that cannot be read are
    // left out and said in `problems`.
    static std::vector<ProcessPart> Load(const std::filesystem::path &folder, std::vector<Failure> *problems = nullptr);
};
