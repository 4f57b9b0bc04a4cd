// StrToInt on arbitrary text, FloatToStr on arbitrary doubles: no crash, and
// what they produce reads back.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    try {
        const int value = StrToInt(AnsiString(text));
        // Decimal results read back through IntToStr.
        std::size_t start = text.find_first_not_of(' ');
        const std::string body = text.substr(start);
        const bool hex = body[0] == '$' || body[0] == 'x' || body[0] == 'X' ||
                         (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'));
        if (!hex) Check(StrToInt(IntToStr(value)) == value, "IntToStr reads back");
    } catch (const EConvertError &e) {
        Check(e.Message().str() == "'" + text + "' is not a valid integer value", "the message names the text");
    }

    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        const AnsiString shown = FloatToStr(v, '.');
        Check(!shown.IsEmpty(), "something is shown");
        if (std::isfinite(v)) {
            // Read back in long double: the largest doubles round past
            // the double range at 15 digits.
            const long double back = std::strtold(shown.c_str(), nullptr);
            const long double tolerance = std::fabs(static_cast<long double>(v)) * 1e-14L;
            Check(std::fabs(back - v) <= tolerance, "15 significant digits read back");
        }
    }
    return 0;
}
