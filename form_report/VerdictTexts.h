#pragma once

#include <QString>

#include "Limits.h"
#include "PartVerdict.h"

// The words for a part's verdict and for the limits, through Qt's translator
// (English source texts); the figures keep the records' decimals and a '.'
// point in every locale. PASS and FAIL themselves stay as the records write them.
// Qt Core only (target verdict_texts), so the command line words its refusals too.
class VerdictTexts {
public:
    // "roundness 0.00560 mm above 0.00500", "diameter 14.9312 mm above 14.9300 at 42°".
    static QString Reason(const PartVerdict::Reason &reason);
    // The status line's: "PASS", "FAIL · diameter 14.9312 mm above 14.9300 at 42°", or empty.
    static QString Status(const PartVerdict &verdict);
    // PASS or FAIL in the user's language, for the screen (the records keep
    // them as they are); anything else as it is.
    static QString Verdict(const std::string &verdict);
    // The checks that failed, short: "roundness, size min, size max".
    static QString Checks(const PartVerdict &verdict);
    // Each reason in full, one a line.
    static QString Reasons(const PartVerdict &verdict);
    // What a part not yet complete shows in place of a verdict.
    static QString Incomplete();
    // Why a limit was refused, naming the field: "Smallest diameter: …".
    static QString Refusal(const Limits::Refusal &refusal);
    // The same without the field, for words that name it already (an option, a setting).
    static QString Why(const Limits::Refusal &refusal);
};
