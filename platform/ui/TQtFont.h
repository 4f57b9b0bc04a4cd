#pragma once

#include <QFont>
#include <QStringList>

#include "TFont.h"

// A stored font as Qt draws it on Linux. The Windows faces the form names do
// not exist here: each is replaced by a list of installed faces, so that Qt's
// per-character fallback finds the Chinese captions in a Traditional Chinese
// face instead of whatever CJK face fontconfig prefers (often a Japanese one).
class TQtFont {
public:
    static constexpr const char *LatinFace = "Liberation Sans";  // metrics of Arial/MS Sans Serif
    static constexpr const char *LatinFallback = "DejaVu Sans";
    static constexpr const char *ChineseFace = "AR PL UMing TW";

    // The face list tried in order for every character.
    static QStringList Families(const AnsiString &name, int charset);
    static QFont ToQFont(const TFont &font);
};
