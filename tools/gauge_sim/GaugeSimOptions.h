#pragma once

#include <string>
#include <string_view>
#include <vector>

// Command line of gauge-sim. Parse() throws std::invalid_argument with a
// message for the user on anything it does not understand.
struct GaugeSimOptions {
    enum class Source { None, Readings, Part, Raw, Burst };

    Source source = Source::None;
    std::vector<double> readings;
    unsigned partCount = 0;
    unsigned seed = 1;
    std::string raw;  // escapes already decoded
    unsigned burstCount = 0;
    unsigned periodMs = 500;
    unsigned baud = 9600;
    unsigned waitMs = 1000;
    bool loop = false;
    bool hangUp = false;
    bool help = false;

    static GaugeSimOptions Parse(const std::vector<std::string_view> &args);
    // \r \n \t \0 \\ and \xNN (one or two hex digits).
    static std::string DecodeEscapes(std::string_view text);
    static const char *Usage();
};
