#pragma once

#include <filesystem>
#include <string>

// A folder of the test's own under the system's temporary folder, made when
// this is made and removed with everything in it when it goes.
class TempFolder {
public:
    // The folder is named prefix-XXXXXX; throws std::runtime_error when it
    // cannot be made.
    explicit TempFolder(const std::string &prefix = "roundness-test");
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &Path() const { return path_; }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }
    std::string String() const { return path_.string(); }

private:
    std::filesystem::path path_;
};
