#include "TImageCanvas.h"

#include <QPainter>
#include <algorithm>

#include "TPainterCanvas.h"

namespace {
QImage BlankImage(int width, int height) {
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}
}  // namespace

TImageCanvas::TImageCanvas(int width, int height) : image_(BlankImage(width, height)) {}

void TImageCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void TImageCanvas::LineTo(int x, int y) {
    {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        TPainterCanvas::DrawLine(painter, *Pen, {penX_, penY_}, {x, y});
    }
    penX_ = x;
    penY_ = y;
    Changed();
}

void TImageCanvas::TextOut(int x, int y, const AnsiString &text) {
    {
        QPainter painter(&image_);
        TPainterCanvas::DrawText(painter, *Font, BrushColor, {x, y}, text);
    }
    Changed();
}

void TImageCanvas::SetSize(int width, int height) {
    if (width == image_.width() && height == image_.height()) return;
    QImage resized = BlankImage(width, height);
    {
        QPainter painter(&resized);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(resized);
}

void TImageCanvas::Clear() {
    image_.fill(Qt::transparent);
    Changed();
}

void TImageCanvas::Changed() {
    if (OnChange) OnChange();
}
