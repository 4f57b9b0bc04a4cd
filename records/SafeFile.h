#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "Failure.h"

// A file of the records folder touched only as a regular file: never opened
// through a link (which would write wherever it points), never opened
// blocking (a FIFO would stop the station), never a directory or a device.
// Whatever else stands at the name is left alone and named in the failure.
class SafeFile {
public:
    // A descriptor opened with O_NOFOLLOW | O_NONBLOCK | O_NOCTTY |
    // O_CLOEXEC and found to be a regular file; closed with the object.
    SafeFile() = default;
    ~SafeFile();
    SafeFile(SafeFile &&other) noexcept;
    SafeFile &operator=(SafeFile &&other) noexcept;
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Opens path with flags (O_RDONLY, O_RDWR | O_CREAT | O_APPEND ...).
    // The failure is FileNotRegular {path} for anything but a regular
    // file, or FileFailed {path, the system's words}; Missing() tells a
    // name that is not there.
    static SafeFile Open(const std::filesystem::path &path, int flags, Failure &failure);

    // The whole file; a missing file is no failure and leaves text empty
    // (missing set when given).
    static Failure Read(const std::filesystem::path &path, std::string &text, bool *missing = nullptr);

    // Replaces the file as a whole: the bytes go to a fresh temporary file
    // beside it (made with O_EXCL, so nothing at its name is written
    // through), synced, renamed into place, the folder synced. A name held
    // by anything but a regular file is left alone (FileNotRegular).
    static Failure Replace(const std::filesystem::path &path, std::string_view bytes);

    // Whether what stands at path (not followed) is something other than a
    // regular file; false when nothing is there.
    static bool NotRegular(const std::filesystem::path &path);

    int Descriptor() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    bool Missing() const { return missing_; }
    void Close();
    // The descriptor, now the caller's to close.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
    bool missing_ = false;
};
