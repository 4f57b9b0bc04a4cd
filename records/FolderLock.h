#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Failure.h"

// One station per records folder: held by one running program, for as long
// as it runs, through an flock on the folder's ".roundness.lock", which
// names the holder's process. The kernel lets go when the program ends, a
// crash included, so a lock is never left behind.
class FolderLock {
public:
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Takes the folder (made when missing). Null with the reason when it
    // cannot be had; busy tells another program holding it from a folder
    // that cannot be made or opened now.
    static std::unique_ptr<FolderLock> Take(const std::filesystem::path &folder, Failure &why, bool &busy);

    static constexpr const char *kFileName = ".roundness.lock";

private:
    FolderLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    // Open for reading only: a lock that does not keep the folder's file
    // system from turning read-only.
    int fd_;
    std::filesystem::path path_;
};
