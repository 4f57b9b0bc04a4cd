/*
 * Formats a long long as decimal text through std::to_string.
 */
#include "SysUtils.h"

#include <string>

AnsiString IntToStr(long long value) { return AnsiString(std::to_string(value)); }
