/*
 * Opens, reads and replaces files so that only a regular file is ever touched: a look with lstat
 * before acting, open flags that refuse links and blocking, and a check with fstat on what was
 * opened. Read is built on Open, while Replace never opens the target: it writes a fresh temporary
 * file beside it and renames that over the name. Failures come back as Failure values naming the
 * path, with strerror's words for system errors. A missing file is told by the missing_ flag,
 * which Read turns into no failure. A SafeFile owns its descriptor and hands it on when moved,
 * leaving -1 behind.
 */
#include "SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {
Failure NotRegularFailure(const std::filesystem::path &path) {
    return Failure(Failure::Code::FileNotRegular, {path.string()});
}

Failure Failed(const std::filesystem::path &path, int error) {
    return Failure(Failure::Code::FileFailed, {path.string(), std::strerror(error)});
}

// Loops because write may take fewer bytes than asked. EINTR retries, and any other error or a
// zero count gives false.
bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

SafeFile::~SafeFile() { Close(); }

// The moved-from object keeps -1, so its destructor closes nothing.
SafeFile::SafeFile(SafeFile &&other) noexcept : fd_(std::exchange(other.fd_, -1)), missing_(other.missing_) {}

SafeFile &SafeFile::operator=(SafeFile &&other) noexcept {
    if (this != &other) {
        // Closes first so the descriptor held before the assignment is not leaked.
        Close();
        fd_ = std::exchange(other.fd_, -1);
        missing_ = other.missing_;
    }
    return *this;
}

void SafeFile::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

bool SafeFile::NotRegular(const std::filesystem::path &path) {
    struct stat st {};
    // lstat does not follow a link, so a symlink counts as not regular even when it points at a
    // regular file. A failing lstat, such as when nothing is there, gives false.
    return lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

SafeFile SafeFile::Open(const std::filesystem::path &path, int flags, Failure &failure) {
    failure = {};
    SafeFile file;
    if (NotRegular(path)) {
        failure = NotRegularFailure(path);
        return file;
    }
    // O_NOFOLLOW makes open fail with ELOOP on a link, and O_NONBLOCK keeps a FIFO with no writer
    // from blocking. The mode 0644 applies only when flags hold O_CREAT.
    const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        const int error = errno;
        // Something else took the name between the look and the open.
        if (error == ELOOP || error == EISDIR || error == ENXIO) failure = NotRegularFailure(path);
        else failure = Failed(path, error);
        // ENOENT sets missing beside the failure; Read looks at Missing before the failure.
        file.missing_ = error == ENOENT;
        return file;
    }
    file.fd_ = fd;
    struct stat st {};
    // fstat checks what was really opened, catching a name swapped between the lstat and the open.
    if (fstat(fd, &st) != 0) {
        failure = Failed(path, errno);
        file.Close();
    } else if (!S_ISREG(st.st_mode)) {
        failure = NotRegularFailure(path);
        file.Close();
    }
    return file;
}

Failure SafeFile::Read(const std::filesystem::path &path, std::string &text, bool *missing) {
    text.clear();
    if (missing) *missing = false;
    Failure failure;
    SafeFile file = Open(path, O_RDONLY, failure);
    if (file.Missing()) {
        if (missing) *missing = true;
        return {};
    }
    if (failure) return failure;
    // Reads 64 KiB at a time until read returns 0 at the end of the file; EINTR retries.
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = read(file.fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failed(path, errno);
        if (n == 0) return {};
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

Failure SafeFile::Replace(const std::filesystem::path &path, std::string_view bytes) {
    if (NotRegular(path)) return NotRegularFailure(path);
    // parent_path is empty for a bare name such as "parts.csv", so the temporary goes into ".". It
    // stays in the target's folder so that rename works within one filesystem.
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    // mkostemp replaces the six X's with a unique suffix and creates the file exclusively.
    std::string pattern = (folder / (path.filename().string() + ".XXXXXX")).string();
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return Failed(path, errno);  // named by the file that was not written
    const std::filesystem::path temporary = pattern;
    // mkostemp creates the file as 0600; this widens it to the 0644 Open uses.
    fchmod(fd, 0644);
    // Syncing before the rename puts the new contents on disk before the name points at them.
    if (!WriteAll(fd, bytes) || fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return Failed(temporary, error);
    }
    close(fd);
    // A link or a FIFO put at the name since the look is replaced, never
    // written through; a directory makes the rename fail.
    if (NotRegular(path)) {
        unlink(temporary.c_str());
        return NotRegularFailure(path);
    }
    // rename swaps the name in one step, so a reader sees either the old file or the new one
    // whole.
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        if (error == EISDIR || error == ENOTEMPTY || error == EEXIST) return NotRegularFailure(path);
        return Failed(path, error);
    }
    // Syncing the folder makes the rename itself durable. A folder that cannot be opened is passed
    // over.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return {};
}
