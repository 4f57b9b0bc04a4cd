#pragma once

#include "AnsiString.h"
#include "EConvertError.h"

// Integer to plain decimal text, "-" for negative values.
AnsiString IntToStr(long long value);

// Decimal or hexadecimal text to a 32-bit integer. Leading blanks (code 32
// only) are skipped; anything else that is not a number raises EConvertError
// "'<text>' is not a valid integer value".
int StrToInt(const AnsiString &text);

// General format with 15 significant digits, the decimal separator of the
// process's LC_NUMERIC locale.
AnsiString FloatToStr(double value);

// The same with an explicit separator, whatever the locale says.
AnsiString FloatToStr(double value, char decimalSeparator);

// The decimal separator FloatToStr uses: LC_NUMERIC as the process was
// started with it, read once.
char DecimalSeparator();
