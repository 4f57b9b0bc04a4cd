#include "OutboxProgress.h"

#include <sstream>

#include "SafeFile.h"

namespace fs = std::filesystem;

namespace {
// Version 1 marked only offsets and lines: its marks cannot be checked
// and are not taken (the files are sent again; the server's keys keep
// every row once).
// Version 2 had no checksum of everything confirmed: its marks are taken,
// that checksum made from the file at the first check.
constexpr const char *kFirstLine = "roundness database progress 3";
constexpr const char *kVersion2 = "roundness database progress 2";
}  // namespace

OutboxProgress OutboxProgress::Load(const fs::path &folder) {
    OutboxProgress progress;
    // A link, FIFO or directory at its name is read as nothing confirmed;
    // Save then names it.
    std::string text;
    if (SafeFile::Read(folder / FileName(), text)) return progress;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || (line != kFirstLine && line != kVersion2)) return progress;
    const bool version2 = line == kVersion2;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "database") {
            words >> progress.database_;
        } else if (kind == "file") {
            std::string name;
            Mark mark;
            if (words >> name >> mark.offset >> mark.line >> mark.device >> mark.inode >> mark.rowStart >>
                    mark.rowSum &&
                (version2 || words >> mark.prefixSum))
                progress.marks_[name] = mark;
        }
    }
    return progress;
}

Failure OutboxProgress::Save(const fs::path &folder) const {
    std::string text = std::string(kFirstLine) + "\ndatabase " + database_ + "\n";
    for (const auto &[name, mark] : marks_)
        text += "file " + name + " " + std::to_string(mark.offset) + " " + std::to_string(mark.line) + " " +
                std::to_string(mark.device) + " " + std::to_string(mark.inode) + " " + std::to_string(mark.rowStart) +
                " " + std::to_string(mark.rowSum) + " " + std::to_string(mark.prefixSum) + "\n";
    return SafeFile::Replace(folder / FileName(), text);
}

void OutboxProgress::UseDatabase(const std::string &uuid) {
    if (uuid == database_) return;
    database_ = uuid;
    marks_.clear();
}

OutboxProgress::Mark OutboxProgress::Get(const std::string &file) const {
    const auto found = marks_.find(file);
    return found == marks_.end() ? Mark{} : found->second;
}

std::uint64_t OutboxProgress::Checksum(std::string_view bytes, std::uint64_t before) {
    std::uint64_t sum = before;
    for (const char c : bytes) {
        sum ^= static_cast<unsigned char>(c);
        sum *= 1099511628211ull;
    }
    return sum;
}
