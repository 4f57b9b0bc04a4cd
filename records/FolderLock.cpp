/*
 * Takes one exclusive, non-blocking flock on a lock file in the records folder and keeps that
 * descriptor open in a FolderLock until it is destroyed; the kernel drops the lock with the
 * descriptor. The holder writes its process number into the file after locking. A program refused
 * with EWOULDBLOCK reads that number back and looks up the command name under /proc to say who
 * holds the folder. The destructor empties the file before closing.
 */
#include "FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace {
// Drops trailing line ends, carriage returns and spaces, so "1234\n" gives "1234".
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

// The holder's process number and program name from what it wrote; both
// empty when it wrote nothing one can read. Words are the Qt layer's.
std::vector<std::string> Holder(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    std::string pid = n > 0 ? Trimmed(std::string(text, static_cast<std::size_t>(n))) : std::string();
    // Only a run of digits goes into the /proc path, so a garbled file names nobody.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return {"", ""};
    std::string name;
    std::ifstream comm("/proc/" + pid + "/comm");
    std::getline(comm, name);
    return {pid, name};
}

// Says who holds the folder; an empty text names nobody.
void Name(const std::filesystem::path &path, const std::string &text) {
    // A second descriptor with write access, open only while naming, since the lock's own
    // descriptor is read-only.
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return;
    // Only the holder's name is at stake: the lock holds either way.
    if (ftruncate(fd, 0) == 0 && !text.empty()) {
        const ssize_t written = pwrite(fd, text.data(), text.size(), 0);
        (void)written;
    }
    close(fd);
}
}  // namespace

FolderLock::~FolderLock() {
    Name(path_, "");
    close(fd_);
}

std::unique_ptr<FolderLock> FolderLock::Take(const std::filesystem::path &folder, Failure &error, bool &busy) {
    busy = false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = Failure(Failure::Code::FileFailed, {folder.string(), ec.message()});
        return nullptr;
    }
    const std::filesystem::path path = folder / kFileName;
    int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        error = Failure(Failure::Code::FileFailed, {path.string(), std::strerror(errno)});
        return nullptr;
    }
    int locked;
    // Retries only when a signal interrupted the call. LOCK_NB makes any other refusal come back
    // at once.
    while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const int why = errno;
        // EWOULDBLOCK means another open file holds the lock; any other error is reported as a
        // plain file failure.
        busy = why == EWOULDBLOCK;
        error = busy ? Failure(Failure::Code::RecordsFolderInUse, {folder.string(), Holder(fd)[0], Holder(fd)[1]})
                     : Failure(Failure::Code::FileFailed, {path.string(), std::strerror(why)});
        close(fd);
        return nullptr;
    }
    // Named only once the lock is held, so a refused program never overwrites the holder's number.
    Name(path, std::to_string(getpid()) + "\n");
    return std::unique_ptr<FolderLock>(new FolderLock(fd, path));
}
