// Usage: text_separator_probe [locale]
// With a locale, switches the global locale to it first, as a GUI toolkit
// would. Prints "<DecimalSeparator>|<FloatToStr(1.5)>|<global LC_NUMERIC>".
#include <clocale>
#include <cstdio>

#include "SysUtils.h"

int main(int argc, char **argv) {
    if (argc > 1 && std::setlocale(LC_ALL, argv[1]) == nullptr) return 2;
    const char separator = DecimalSeparator();
    const AnsiString text = FloatToStr(1.5);
    const char *global = std::setlocale(LC_NUMERIC, nullptr);
    std::printf("%c|%s|%s", separator, text.c_str(), global ? global : "?");
    return 0;
}
