#pragma once

#include <filesystem>
#include <string>

// A file's whole contents, byte for byte; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path &path);
