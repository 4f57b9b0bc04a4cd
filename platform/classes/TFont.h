#pragma once

#include "AnsiString.h"
#include "TColor.h"

constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int CHINESEBIG5_CHARSET = 136;

// A font as a form resource stores it. A negative Height is the character
// height in pixels without the internal leading.
struct TFont {
    AnsiString Name = "MS Sans Serif";
    int Height = -11;
    TColor Color = clWindowText;
    int Charset = DEFAULT_CHARSET;
    bool Bold = false;
    bool Italic = false;
};
