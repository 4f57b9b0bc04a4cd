#pragma once

#include "AnsiString.h"
#include "Failure.h"

// The check of the "strict readings" setting: a reading is a number with a
// decimal point and at least four decimals within 14.9000 ... 14.9999,
// followed by nothing but its line end. The decoding itself is not changed:
// a reading that passes is decoded as any other.
class StrictReading {
public:
    enum class Verdict {
        Reading,
        NotANumber,     // "14.9x", "+014.9123 mm", ""
        NoPoint,        // "149250"
        FewerDecimals,  // "14.925"
        OutOfRange,     // "-14.9250", "15.0000", "14.99995"
    };

    static Verdict Check(const AnsiString &reading);
    // The reading without its line end.
    static AnsiString WithoutLineEnd(const AnsiString &reading);
    // Why a reading was turned down, the reading shown as given.
    static Failure Why(Verdict verdict, const AnsiString &shown);
};
