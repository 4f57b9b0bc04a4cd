/*
 * Reads CLOCK_MONOTONIC and folds seconds and nanoseconds into one 64-bit count.
 */
#include "MonotonicNs.h"

#include <time.h>

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}
