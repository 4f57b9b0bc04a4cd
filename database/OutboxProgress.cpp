#include "OutboxProgress.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
constexpr const char *kFirstLine = "roundness database progress 1";
}

OutboxProgress OutboxProgress::Load(const fs::path &folder) {
    OutboxProgress progress;
    std::ifstream in(folder / FileName());
    std::string line;
    if (!std::getline(in, line) || line != kFirstLine) return progress;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "database") {
            words >> progress.database_;
        } else if (kind == "file") {
            std::string name;
            Mark mark;
            if (words >> name >> mark.offset >> mark.line) progress.marks_[name] = mark;
        }
    }
    return progress;
}

std::string OutboxProgress::Save(const fs::path &folder) const {
    std::string text = std::string(kFirstLine) + "\ndatabase " + database_ + "\n";
    for (const auto &[name, mark] : marks_)
        text += "file " + name + " " + std::to_string(mark.offset) + " " + std::to_string(mark.line) + "\n";
    const fs::path path = folder / FileName();
    const fs::path temporary = folder / (std::string(FileName()) + ".tmp");
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return temporary.string() + ": " + strerror(errno);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = errno;
            close(fd);
            return temporary.string() + ": " + strerror(error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        return temporary.string() + ": " + strerror(error);
    }
    close(fd);
    if (rename(temporary.c_str(), path.c_str()) != 0) return path.string() + ": " + strerror(errno);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return "";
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
