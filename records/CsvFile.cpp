#include "CsvFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "CsvReader.h"
#include "SafeFile.h"

namespace {
// Part numbers are read from the file's tail: rows go out in order, so the
// last ones hold the largest.
constexpr off_t kTailBytes = 64 * 1024;

class FileLock {
public:
    explicit FileLock(int fd) : fd_(fd) {
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock() { flock(fd_, LOCK_UN); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    int fd_;
};

bool WriteAll(int fd, const std::string &text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAt(int fd, off_t offset, std::size_t size, std::string &out) {
    out.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, out.data() + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

long CsvFile::LastNumberIn(std::string_view tail, bool atStart) {
    std::size_t start = 0;
    if (!atStart) {
        // The tail may begin inside a quoted field. Every row we write is
        // whole, so the file ends outside one: an odd number of quotes in the
        // tail means it begins inside one. The first line end outside a
        // quoted field then ends the record the tail begins in.
        bool quoted = std::count(tail.begin(), tail.end(), '"') % 2 == 1;
        start = tail.size();
        for (std::size_t i = 0; i < tail.size(); ++i) {
            if (tail[i] == '"') quoted = !quoted;
            else if (tail[i] == '\n' && !quoted) {
                start = i + 1;
                break;
            }
        }
    }
    CsvReader reader(tail.substr(start));
    CsvReader::Record record;
    if (atStart) reader.Next(record);  // the header
    long largest = 0;
    while (reader.Next(record)) {
        if (!record.complete || record.fields.empty()) continue;
        const std::string_view first = record.fields[0];
        long value = 0;
        const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), value);
        if (error == std::errc() && end == first.data() + first.size() && !first.empty() && first[0] != '-' &&
            value > largest)
            largest = value;
    }
    return largest;
}

long CsvFile::LastNumberOf(const std::filesystem::path &path, const std::vector<std::string> &headers) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return 0;
    long largest = 0;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::size_t longest = 0;
        for (const std::string &header : headers) longest = std::max(longest, header.size() + 1);
        std::string first;
        const std::size_t size = static_cast<std::size_t>(st.st_size);
        if (ReadAt(fd, 0, std::min(size, longest), first)) {
            const std::string line = first.substr(0, first.find('\n'));
            const bool ours = first.find('\n') != std::string::npos &&
                              std::find(headers.begin(), headers.end(), line) != headers.end();
            const off_t from = st.st_size > kTailBytes ? st.st_size - kTailBytes : 0;
            std::string tail;
            if (ours && ReadAt(fd, from, static_cast<std::size_t>(st.st_size - from), tail))
                largest = LastNumberIn(tail, from == 0);
        }
    }
    close(fd);
    return largest;
}

CsvFile::Tail CsvFile::TailOf(int fd, off_t size) {
    // The file is read from its start: only a quote counted from there tells
    // whether its end is inside a quoted field. Only done for a torn file.
    Tail tail;
    long line = 1;
    bool quoted = false, quoteSeen = false, fieldStart = true, afterCr = false;
    constexpr std::size_t kBlock = 1 << 20;
    std::string block;
    for (off_t at = 0; at < size;) {
        const std::size_t length = static_cast<std::size_t>(std::min<off_t>(kBlock, size - at));
        if (!ReadAt(fd, at, length, block)) break;
        at += static_cast<off_t>(length);
        for (const char c : block) {
            const bool crBefore = afterCr;
            afterCr = false;
            if (quoted) {
                if (quoteSeen) {
                    quoteSeen = false;
                    if (c == '"') continue;  // "" is one quote
                    quoted = false;          // closed: c is read as outside
                } else {
                    if (c == '"') quoteSeen = true;
                    else if (c == '\n') ++line;
                    continue;
                }
            }
            if (c == '"' && fieldStart) {
                quoted = true;
                fieldStart = false;
            } else if (c == ',') {
                fieldStart = true;
            } else if (c == '\n' || c == '\r') {
                // CR LF, LF or a lone CR ends a record.
                if (!(c == '\n' && crBefore)) ++line;
                tail.line = line;
                fieldStart = true;
                afterCr = c == '\r';
            } else {
                fieldStart = false;
            }
        }
    }
    tail.quoted = quoted && !quoteSeen;
    return tail;
}

Failure CsvFile::Check() {
    Failure error = Open();
    Close();
    return error;
}

CsvFile::CsvFile(std::filesystem::path folder, std::string baseName, std::string header)
    : folder_(std::move(folder)),
      baseName_(std::move(baseName)),
      header_(std::move(header)),
      path_(folder_ / (baseName_ + ".csv")) {}

CsvFile::~CsvFile() { Close(); }

void CsvFile::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

Failure CsvFile::Fail(const std::string &what, int error) {
    Close();
    return Failure(Failure::Code::FileFailed, {what, std::strerror(error)});
}

std::string CsvFile::Quote(const std::string &field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvFile::Text(const std::string &field) {
    return Quote(CsvReader::NeedsGuard(field) ? "'" + field : field);
}

Failure CsvFile::Open() {
    if (fd_ >= 0) Close();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return Failure(Failure::Code::FileFailed, {folder_.string(), ec.message()});

    for (int n = 1;; ++n) {
        const std::filesystem::path path =
            folder_ / (n == 1 ? baseName_ + ".csv" : baseName_ + "-" + std::to_string(n) + ".csv");
        auto next = [&] { return baseName_ + "-" + std::to_string(n + 1) + ".csv"; };
        // Only a regular file is a record: a FIFO, a directory, a device or a
        // link in its place is left alone, and never opened through (a FIFO
        // would block, a link would write wherever it points).
        Failure failure;
        SafeFile file = SafeFile::Open(path, O_RDWR | O_CREAT | O_APPEND, failure);
        if (failure.code == Failure::Code::FileNotRegular) {
            notice_ = Failure(Failure::Code::RecordsNotRegular, {path.filename().string(), next()});
            continue;
        }
        if (failure) {
            Close();
            return failure;
        }
        fd_ = file.Release();
        path_ = path;
        bool ours = true;
        int error = 0;
        {
            // Released before the descriptor is closed, never after: its
            // number may by then belong to another file.
            FileLock lock(fd_);
            error = Prepare(ours);
        }
        if (error != 0) return Fail(path.string(), error);
        if (!ours) {
            notice_ = Failure(Failure::Code::RecordsOtherHeader, {path.filename().string(), next()});
            Close();
            continue;
        }
        return {};
    }
}

int CsvFile::Prepare(bool &ours) {
    struct stat st {};
    if (fstat(fd_, &st) != 0) return errno;
    if (st.st_size == 0) {
        if (!WriteAll(fd_, header_ + "\n") || fdatasync(fd_) != 0) {
            const int error = errno;
            const int undone = ftruncate(fd_, 0);
            (void)undone;  // the header's own failure is the one to report
            return error;
        }
        tailRead_ = true;
        return 0;
    }
    std::string first;
    const std::size_t headerSize = header_.size() + 1;
    ours = static_cast<std::size_t>(st.st_size) >= headerSize && ReadAt(fd_, 0, headerSize, first) &&
           first == header_ + "\n";
    if (!ours) return 0;
    // A row torn by a crash is closed (its quote too) and marked torn, so
    // the next row starts whole on a line of its own and every reader
    // leaves the torn one out.
    std::string last;
    if (!ReadAt(fd_, st.st_size - 1, 1, last)) return EIO;
    if (last != "\n" && last != "\r") {
        const Tail tail = TailOf(fd_, st.st_size);
        const std::string close = std::string(tail.quoted ? "\"," : ",") + kTornMark + "\n";
        if (!WriteAll(fd_, close) || fdatasync(fd_) != 0) return errno;
        mended_ = Failure(Failure::Code::RecordsRowMended, {path_.filename().string(), std::to_string(tail.line)});
    }
    if (!tailRead_) {
        const off_t from = st.st_size > kTailBytes ? st.st_size - kTailBytes : 0;
        std::string tail;
        if (ReadAt(fd_, from, static_cast<std::size_t>(st.st_size - from), tail))
            lastNumber_ = LastNumberIn(tail, from == 0);
    }
    tailRead_ = true;
    return 0;
}

Failure CsvFile::Append(const std::string &row) {
    if (Failure error = Open()) return error;
    int error = 0;
    {
        FileLock lock(fd_);
        struct stat st {};
        if (fstat(fd_, &st) != 0) {
            error = errno;
        } else if (!WriteAll(fd_, row + "\n") || fdatasync(fd_) != 0) {
            error = errno;
            // Take back what part of the row went out, so a retry adds it whole.
            const int undone = ftruncate(fd_, st.st_size);
            (void)undone;  // the write's own failure is the one to report
        }
    }
    // The lock is released; now the descriptor may go.
    if (error != 0) return Fail(path_.string(), error);
    Close();
    return {};
}
