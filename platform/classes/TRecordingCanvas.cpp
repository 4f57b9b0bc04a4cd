/*
 * Records each canvas call with the pen or font state it was made with, so drawing can be compared
 * afterwards as text lines.
 */
#include "TRecordingCanvas.h"

#include <cstdio>

void TRecordingCanvas::MoveTo(int x, int y) { Calls.push_back({Call::Kind::MoveTo, x, y, Pen->Color, Pen->Width, {}}); }

void TRecordingCanvas::LineTo(int x, int y) { Calls.push_back({Call::Kind::LineTo, x, y, Pen->Color, Pen->Width, {}}); }

void TRecordingCanvas::TextOut(int x, int y, const AnsiString &text) {
    // Text keeps the font colour and a width of 0, and Lines prints neither of them.
    Calls.push_back({Call::Kind::TextOut, x, y, Font->Color, 0, text});
}

std::vector<std::string> TRecordingCanvas::Lines() const {
    std::vector<std::string> out;
    for (const auto &c : Calls) {
        char buf[96];
        switch (c.kind) {
            case Call::Kind::MoveTo: std::snprintf(buf, sizeof buf, "MoveTo %d %d", c.x, c.y); break;
            case Call::Kind::LineTo:
                // The colour is printed as at least six hex digits, so clAqua (0xFFFF00) prints
                // FFFF00; MoveTo lines print no pen state.
                std::snprintf(buf, sizeof buf, "LineTo %d %d %06X %d", c.x, c.y, static_cast<unsigned>(c.color), c.width);
                break;
            case Call::Kind::TextOut: std::snprintf(buf, sizeof buf, "TextOut %d %d %s", c.x, c.y, c.text.c_str()); break;
        }
        out.emplace_back(buf);
    }
    return out;
}
