#pragma once

#include "AnsiString.h"
#include "TFont.h"
#include "TPen.h"

// A drawing surface with a pen position: lines from the current position
// with the pen's colour and width, and text in Font on an opaque background
// of BrushColor with its top left corner at the given point.
class TCanvas {
public:
    virtual ~TCanvas() = default;

    TPen *const Pen = &pen_;
    TFont *const Font = &font_;
    TColor BrushColor = clSilver;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void TextOut(int x, int y, const AnsiString &text) = 0;

private:
    TPen pen_;
    TFont font_;
};
