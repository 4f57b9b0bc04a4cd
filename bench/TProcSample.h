#pragma once

#include <sys/types.h>

// What /proc tells about another process: CPU time of all its threads (live
// and ended, from /proc/PID/stat, in clock ticks) and context switches of its
// live threads (summed over /proc/PID/task/*/status).
struct TProcSample {
    double cpuSeconds = 0;
    long voluntarySwitches = 0;
    long involuntarySwitches = 0;
    int threads = 0;
    bool valid = false;

    static TProcSample Of(pid_t pid);
    // Peak resident set (VmHWM) in kB; 0 when unknown.
    static long PeakRssKb(pid_t pid);
};
