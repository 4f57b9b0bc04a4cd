#pragma once

#include <chrono>
#include <string>

// Times in the records: local time, ISO 8601 with milliseconds and the UTC
// offset ("2026-12-15T09:14:37.123+01:00"), readable by people and parsers.
class LocalTime {
public:
    static std::string Iso(std::chrono::system_clock::time_point when);
    static std::string Now() { return Iso(std::chrono::system_clock::now()); }
};
