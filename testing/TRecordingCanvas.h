#pragma once

#include <vector>

#include "TCanvas.h"

// A canvas that keeps every call with the pen it was made with: tests
// compare the calls and their exact coordinates.
class TRecordingCanvas : public TCanvas {
public:
    struct Call {
        enum class Kind { MoveTo, LineTo, TextOut };
        Kind kind;
        int x, y;
        TColor color;  // pen colour, or the font colour for text
        int width;
        AnsiString text;
        bool operator==(const Call &) const = default;
    };

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const AnsiString &text) override;

    std::vector<Call> Calls;
};
