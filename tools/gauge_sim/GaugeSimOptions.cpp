/*
 * Turns gauge-sim's argument list into a GaugeSimOptions value and reports any problem as
 * std::invalid_argument with a message meant for the user. Parse walks the arguments once, accepts
 * both "--opt value" and "--opt=value", and passes numbers, reading lists and --raw text to the
 * helpers and to DecodeEscapes. At most one of the four sources may be chosen. Other options keep
 * their defaults unless given, and a repeated non-source option keeps its last value.
 */
#include "GaugeSimOptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Accepts only the whole text as a decimal number from 0 to max. A sign, trailing characters, an
// empty string or a value that overflows unsigned all give the same message, which names the
// option and the limit.
unsigned ParseUnsigned(std::string_view option, std::string_view text, unsigned max) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For example "12px" stops at 'p', so end is not at the text's end and it is rejected;
    // "99999999999" overflows, which from_chars reports through ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max)
        throw std::invalid_argument(std::string(option) + " needs a whole number up to " + std::to_string(max) +
                                    ", not '" + std::string(text) + "'");
    return value;
}

// Splits on commas and parses each item as a double. "14.9,15" gives {14.9, 15}. A trailing or
// doubled comma leaves an empty item and throws. The list always has at least one reading.
std::vector<double> ParseReadings(std::string_view text) {
    std::vector<double> readings;
    for (;;) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        double value = 0.0;
        // from_chars: the decimal point must not depend on the user's locale.
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        // from_chars accepts "inf" and "nan", so the isfinite check is what keeps them out.
        if (item.empty() || ec != std::errc() || end != item.data() + item.size() || !std::isfinite(value))
            throw std::invalid_argument("--readings: '" + std::string(item) + "' is not a number");
        readings.push_back(value);
        // No comma means this was the last item, so the loop stops here.
        if (comma == std::string_view::npos) return readings;
        text.remove_prefix(comma + 1);
    }
}

// Returns -1 for a character that is not a hex digit; callers check for >= 0 before using the
// value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Copies ordinary characters as they are and turns each backslash pair into one byte. An escape
// that is not known, or a backslash at the end, throws.
std::string GaugeSimOptions::DecodeEscapes(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (++i == text.size()) throw std::invalid_argument("--raw: lone backslash at the end");
        switch (text[i]) {
            case 'r': bytes += '\r'; break;
            case 'n': bytes += '\n'; break;
            case 't': bytes += '\t'; break;
            case '0': bytes += '\0'; break;
            case '\\': bytes += '\\'; break;
            case 'x': {
                int value = -1;
                // Takes one or two hex digits, so "\x7" gives byte 7 and "\x41B" gives byte 0x41
                // followed by a literal 'B'.
                if (i + 1 < text.size() && HexDigit(text[i + 1]) >= 0) {
                    value = HexDigit(text[++i]);
                    if (i + 1 < text.size() && HexDigit(text[i + 1]) >= 0) value = value * 16 + HexDigit(text[++i]);
                }
                // value stays -1 only when no hex digit follows the x.
                if (value < 0) throw std::invalid_argument("--raw: \\x needs hex digits");
                bytes += static_cast<char>(value);
                break;
            }
            default: throw std::invalid_argument(std::string("--raw: unknown escape \\") + text[i]);
        }
    }
    return bytes;
}

GaugeSimOptions GaugeSimOptions::Parse(const std::vector<std::string_view> &args) {
    GaugeSimOptions options;
    // Each source option calls this first, so a second source throws even if it repeats the same
    // option.
    const auto setSource = [&options](Source source) {
        if (options.source != Source::None)
            throw std::invalid_argument("--readings, --part, --raw and --burst exclude each other");
        options.source = source;
    };
    constexpr unsigned kMaxUnsigned = std::numeric_limits<unsigned>::max();

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view option = args[i];
        std::string_view inlineValue;
        bool hasInlineValue = false;
        // Only options starting with "--" are split at '='. "-h=1" stays whole and is rejected as
        // an unknown option.
        if (const auto equals = option.find('='); option.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = option.substr(equals + 1);
            option = option.substr(0, equals);
            hasInlineValue = true;
        }
        // Called only by options that take a value. Without an inline value it consumes the next
        // argument by advancing i, so that argument is not read again as an option.
        const auto value = [&]() -> std::string_view {
            if (hasInlineValue) return inlineValue;
            if (i + 1 >= args.size()) throw std::invalid_argument(std::string(option) + " needs a value");
            return args[++i];
        };
        // Flags reject "--loop=..." rather than ignoring the value.
        const auto flag = [&] {
            if (hasInlineValue) throw std::invalid_argument(std::string(option) + " takes no value");
        };

        if (option == "--readings") {
            setSource(Source::Readings);
            options.readings = ParseReadings(value());
        } else if (option == "--part") {
            setSource(Source::Part);
            // A part is capped at one million readings. Zero passes ParseUnsigned and is rejected
            // separately.
            options.partCount = ParseUnsigned(option, value(), 1'000'000);
            if (options.partCount == 0) throw std::invalid_argument("--part needs at least one sample");
        } else if (option == "--seed") {
            options.seed = ParseUnsigned(option, value(), kMaxUnsigned);
        } else if (option == "--raw") {
            setSource(Source::Raw);
            options.raw = DecodeEscapes(value());
            if (options.raw.empty()) throw std::invalid_argument("--raw needs at least one byte");
        } else if (option == "--burst") {
            setSource(Source::Burst);
            options.burstCount = ParseUnsigned(option, value(), 10'000'000);
            if (options.burstCount == 0) throw std::invalid_argument("--burst needs at least one byte");
        } else if (option == "--period") {
            // 86,400,000 ms caps both the period and the wait at one day.
            options.periodMs = ParseUnsigned(option, value(), 86'400'000);
        } else if (option == "--baud") {
            options.baud = ParseUnsigned(option, value(), 10'000'000);
        } else if (option == "--wait-ms") {
            options.waitMs = ParseUnsigned(option, value(), 86'400'000);
        } else if (option == "--loop") {
            flag();
            options.loop = true;
        } else if (option == "--hangup") {
            flag();
            options.hangUp = true;
        } else if (option == "--help" || option == "-h") {
            flag();
            options.help = true;
        } else {
            // Reports the argument as typed, including any "=value", so the user sees what was
            // rejected.
            throw std::invalid_argument("unknown option '" + std::string(args[i]) + "'");
        }
    }
    return options;
}

// The help text printed for --help; the defaults it states match the member initializers in
// GaugeSimOptions.
const char *GaugeSimOptions::Usage() {
    return "usage: gauge-sim [what to send] [options]\n"
           "A roundness gauge on a pseudo-terminal. Prints the device path on the first\n"
           "line, waits, sends, and exits once the reader has read everything.\n"
           "\n"
           "What to send (one of; nothing = a connected gauge that stays silent\n"
           "until SIGINT/SIGTERM):\n"
           "  --readings D1,D2,...  these diameters, one reading (\"14.9250\\r\\n\") each\n"
           "  --part N              N readings of a generated out-of-round part\n"
           "  --raw TEXT            TEXT as bytes; \\r \\n \\t \\0 \\\\ \\xNN are decoded\n"
           "  --burst N             N random printable bytes at once (ignores --baud)\n"
           "\n"
           "Options:\n"
           "  --seed S       seed for --part and --burst (default 1)\n"
           "  --period MS    from one reading to the next (default 500)\n"
           "  --baud B       pace characters as 11-bit 7E2 frames at B baud\n"
           "                 (default 9600; 0 = no pacing)\n"
           "  --loop         repeat until SIGINT/SIGTERM\n"
           "  --hangup       hang the line up right after the last byte, without\n"
           "                 waiting for the reader (unread bytes are lost)\n"
           "  --wait-ms MS   before sending, so a reader can open the port (default 1000)\n"
           "  --help         this text\n";
}
