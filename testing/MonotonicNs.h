#pragma once

#include <cstdint>

// Now on CLOCK_MONOTONIC in nanoseconds: the clock the benchmark's readers
// stamp their packets with, comparable across processes.
std::int64_t MonotonicNs();
