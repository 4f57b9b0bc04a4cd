#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

// What the tests of the program without a display share: its environment in
// a home of the test's own, a file's lines, and a wait for a condition.
namespace HeadlessProgram {

// No display, the locale given, settings and records under home.
inline ChildProcess::Options Options(const std::filesystem::path &home, const std::string &locale = "C.UTF-8") {
    ChildProcess::Options options;
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"QT_QPA_PLATFORM", std::nullopt},
                           {"LC_ALL", locale},
                           {"XDG_CONFIG_HOME", (home / "config").string()},
                           {"XDG_DATA_HOME", (home / "data").string()}};
    options.workingDirectory = home.string();
    return options;
}

inline std::vector<std::string> Lines(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Polls for the condition; the bound only ends a hang.
inline bool WaitFor(const std::function<bool()> &pred, std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace HeadlessProgram
