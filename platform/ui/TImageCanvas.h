#pragma once

#include <QImage>
#include <functional>

#include "TCanvas.h"

// A canvas that draws into an image kept for the window to repaint from, so
// drawings survive the window being covered, minimised or resized. Pixels
// nothing was drawn on stay transparent and show the window's colour.
//
// Drawing is aliased, as GDI draws. Lines keep their exact end points: a pen
// of width 1 sets every pixel from the start point up to, but not including,
// the end point (Qt's flat cap on a one-pixel line, which is how a GDI pen
// draws), so a polyline never sets its joints twice. Wider pens are drawn by
// Qt with flat caps and miter joins, centred on the same points.
class TImageCanvas : public TCanvas {
public:
    TImageCanvas(int width, int height);

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const AnsiString &text) override;

    int PenX() const { return penX_; }
    int PenY() const { return penY_; }

    const QImage &Image() const { return image_; }
    // Grows or shrinks the image; what was drawn stays where it was.
    void SetSize(int width, int height);
    // Forgets every drawing.
    void Clear();

    // Called after every drawing call: the window repaints.
    std::function<void()> OnChange;

private:
    void Changed();

    QImage image_;
    int penX_ = 0;
    int penY_ = 0;
};
