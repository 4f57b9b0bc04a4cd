/*
 * Draws into an in-memory ARGB image that is sized in logical pixels times a device pixel ratio.
 * The image starts transparent, so its owner paints its own background beneath it. Each drawing
 * call opens a QPainter, draws with the current Pen, Font and BrushColor, closes it, and then
 * calls OnChange. SetSize keeps the old content at the top left and does not call OnChange.
 */
#include "TImageCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "TQtColor.h"
#include "TQtFont.h"
#include "TQtText.h"

namespace {
QImage BlankImage(int width, int height, qreal ratio) {
    // Sizes below 1 are raised to 1 so the image always has pixels. Example: 100x50 at a ratio of
    // 1.5 gives a 150x75 image.
    QImage image(qRound(std::max(width, 1) * ratio), qRound(std::max(height, 1) * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}
}  // namespace

TImageCanvas::TImageCanvas(int width, int height, qreal devicePixelRatio)
    : image_(BlankImage(width, height, devicePixelRatio)) {}

// Converts back to logical pixels, so a 150-pixel-wide image at ratio 1.5 reports a width of 100.
int TImageCanvas::Width() const { return qRound(image_.width() / image_.devicePixelRatio()); }
int TImageCanvas::Height() const { return qRound(image_.height() / image_.devicePixelRatio()); }

void TImageCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void TImageCanvas::LineTo(int x, int y) {
    {
        // The painter lives only inside this block, so it has finished with the image before
        // Changed triggers a repaint.
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(TQtColor::ToQColor(Pen->Color));
        // A pen width of zero or less is drawn one pixel wide.
        pen.setWidth(std::max(Pen->Width, 1));
        pen.setCapStyle(Pen->Width <= 1 ? Qt::SquareCap : Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawLine(penX_, penY_, x, y);
    }
    penX_ = x;
    penY_ = y;
    Changed();
}

void TImageCanvas::TextOut(int x, int y, const AnsiString &text) {
    {
        QPainter painter(&image_);
        const QFont font = TQtFont::ToQFont(*Font);
        painter.setFont(font);
        const QString q = TQtText::ToQString(text);
        const QFontMetrics metrics(font);
        // The text's box is filled with BrushColor first so the text covers what was drawn before;
        // y is the top of that box, and the baseline sits ascent pixels below it.
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(q), metrics.height()),
                         TQtColor::ToQColor(BrushColor));
        painter.setPen(TQtColor::ToQColor(Font->Color));
        painter.drawText(x, y + metrics.ascent(), q);
    }
    Changed();
}

void TImageCanvas::SetSize(int width, int height) {
    if (width == Width() && height == Height()) return;
    QImage resized = BlankImage(width, height, image_.devicePixelRatio());
    {
        QPainter painter(&resized);
        // Source mode copies the old pixels, transparency included, without blending them into the
        // new image.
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
