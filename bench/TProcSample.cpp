/*
 * Samples a process from /proc. CPU time comes from its stat line, and context switches are summed
 * over its threads' status files. PeakRssKb reads VmHWM from the process's status file.
 */
#include "TProcSample.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Returns the number after "name:", or -1 when the file or the field is missing. std::stol skips
// the leading spaces and stops at a unit such as "kB".
long StatusField(const std::string &path, const std::string &name) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() && line[name.size()] == ':')
            return std::stol(line.substr(name.size() + 1));
    return -1;
}

}  // namespace

TProcSample TProcSample::Of(pid_t pid) {
    TProcSample s;
    const std::string base = "/proc/" + std::to_string(pid);
    std::ifstream stat(base + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may itself contain spaces or ')', so fields are taken after
    // the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return s;
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    // f[0] is field 3 (state): utime is field 14, stime field 15.
    if (f.size() < 13) return s;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    // Ticks become seconds: 250 user plus 50 system ticks at 100 per second give 3.0 s.
    s.cpuSeconds = (std::stod(f[11]) + std::stod(f[12])) / tick;
    std::error_code ec;
    // Passing ec means a missing task directory yields no entries instead of an exception.
    for (const auto &task : std::filesystem::directory_iterator(base + "/task", ec)) {
        const std::string status = task.path().string() + "/status";
        const long v = StatusField(status, "voluntary_ctxt_switches");
        const long n = StatusField(status, "nonvoluntary_ctxt_switches");
        // A thread that has ended, or whose status lacks the field, is skipped. valid requires at
        // least one counted thread.
        if (v < 0) continue;
        s.voluntarySwitches += v;
        s.involuntarySwitches += n;
        ++s.threads;
    }
    s.valid = s.threads > 0;
    return s;
}

long TProcSample::PeakRssKb(pid_t pid) { return StatusField("/proc/" + std::to_string(pid) + "/status", "VmHWM"); }
