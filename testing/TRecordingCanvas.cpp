/*
 * Records each drawing call in Calls with the current pen colour and width, or the font colour and
 * zero width for text.
 */
#include "TRecordingCanvas.h"

void TRecordingCanvas::MoveTo(int x, int y) { Calls.push_back({Call::Kind::MoveTo, x, y, Pen->Color, Pen->Width, {}}); }

void TRecordingCanvas::LineTo(int x, int y) { Calls.push_back({Call::Kind::LineTo, x, y, Pen->Color, Pen->Width, {}}); }

void TRecordingCanvas::TextOut(int x, int y, const AnsiString &text) {
    Calls.push_back({Call::Kind::TextOut, x, y, Font->Color, 0, text});
}
