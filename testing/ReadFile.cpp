/*
 * Streams a file's buffer into a string; an unopenable file gives empty.
 */
#include "ReadFile.h"

#include <fstream>
#include <sstream>

std::string ReadFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
