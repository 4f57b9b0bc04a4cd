#pragma once

#include <QImage>
#include <functional>

#include "TCanvas.h"

// A canvas that draws into an image kept for the window to repaint from, so
// drawings survive the window being covered, minimised or resized. Pixels
// nothing was drawn on stay transparent and show the window's colour.
//
// Drawing is aliased, as GDI draws, and lines keep their exact end points. A
// pen of width 1 sets every pixel from the start point to the end point, both
// included (Qt's square cap on a one-pixel line). GDI leaves out the end
// point; Qt's flat cap would too, but only in the direction of growing
// coordinates - drawn leftwards or upwards it leaves out the start point
// instead - so the square cap is the one that sets the same pixels whichever
// way a line is drawn. A polyline differs from GDI in its very last pixel
// only, as every other end point is the next segment's start. Wider pens use
// flat caps, so they end exactly at the end points, and miter joins.
//
// Coordinates are window pixels. On a high-density screen the image holds
// devicePixelRatio device pixels per window pixel, so lines are drawn at the
// screen's full resolution; at a ratio of 1 every pixel is as described above.
class TImageCanvas : public TCanvas {
public:
    TImageCanvas(int width, int height, qreal devicePixelRatio = 1);

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const AnsiString &text) override;

    int PenX() const { return penX_; }
    int PenY() const { return penY_; }

    const QImage &Image() const { return image_; }
    // The size in window pixels.
    int Width() const;
    int Height() const;
    // Grows or shrinks the image (in window pixels); what was drawn stays
    // where it was.
    void SetSize(int width, int height);
    // Forgets every drawing (a new part).
    void Clear();

    // Called after every drawing call: the window repaints.
    std::function<void()> OnChange;

private:
    void Changed();

    QImage image_;
    int penX_ = 0;
    int penY_ = 0;
};
