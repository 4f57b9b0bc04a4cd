#pragma once

#include <QPainter>
#include <QPoint>

#include "TCanvas.h"

// A canvas over a painter the caller owns and has set up: the painter's
// transform places and scales the drawing, so the measurement's own drawing
// calls, with their window coordinates, can be replayed onto a page as
// vectors at any resolution.
//
// Lines and text follow the rules of the window's image canvas (the static
// helpers below are what TImageCanvas draws with): a pen of width 1 has
// square caps, so both end points are set whichever way a line runs; wider
// pens have flat caps and miter joins; text is drawn in Font on an opaque
// cell of BrushColor with its top left corner at the point. The painter's
// pen, brush and font are left as they were found.
class TPainterCanvas : public TCanvas {
public:
    explicit TPainterCanvas(QPainter &painter) : painter_(painter) {}

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const AnsiString &text) override;

    int PenX() const { return penX_; }
    int PenY() const { return penY_; }

    static void DrawLine(QPainter &painter, const TPen &pen, QPoint from, QPoint to);
    static void DrawText(QPainter &painter, const TFont &font, TColor background, QPoint topLeft,
                         const AnsiString &text);

private:
    QPainter &painter_;
    int penX_ = 0;
    int penY_ = 0;
};
