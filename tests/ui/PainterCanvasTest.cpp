// The painter canvas draws what the window's image canvas draws, and under a
// painter transform the same drawing scaled.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>

#include "TImageCanvas.h"
#include "TPainterCanvas.h"

namespace {

// Lines of every pen the measurement uses, in all directions, and text on
// its opaque cell over a line.
void Draw(TCanvas &canvas) {
    canvas.Pen->Color = clBlue;
    canvas.Pen->Width = 2;
    canvas.MoveTo(50, 50);
    canvas.LineTo(150, 50);
    canvas.LineTo(150, 90);
    canvas.LineTo(50, 90);
    canvas.LineTo(50, 50);
    canvas.Pen->Color = clRed;
    canvas.Pen->Width = 1;
    canvas.MoveTo(50, 70);
    canvas.LineTo(60, 84);
    canvas.LineTo(70, 61);
    canvas.LineTo(12, 3);
    canvas.Pen->Color = clAqua;
    canvas.MoveTo(150, 30);
    canvas.LineTo(50, 30);
    canvas.Font->Height = -13;
    canvas.TextOut(55, 45, "25");
    canvas.TextOut(100, 95, "30");
}

QImage Blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TEST(PainterCanvasTest, DrawsTheSamePixelsAsTheWindowsImageCanvas) {
    TImageCanvas window(200, 120);
    Draw(window);

    QImage image = Blank(200, 120);
    {
        QPainter painter(&image);
        TPainterCanvas canvas(painter);
        Draw(canvas);
        EXPECT_EQ(canvas.PenX(), 50);
        EXPECT_EQ(canvas.PenY(), 30);
    }
    EXPECT_EQ(image, window.Image());
}

TEST(PainterCanvasTest, FollowsThePaintersTransformAndLeavesItsPenAndFont) {
    constexpr int kScale = 4;
    QImage image = Blank(200 * kScale, 120 * kScale);
    QPainter painter(&image);
    const QPen callersPen(Qt::green, 7);
    QFont callersFont("DejaVu Sans");
    callersFont.setPixelSize(31);
    painter.setPen(callersPen);
    painter.setFont(callersFont);
    painter.scale(kScale, kScale);
    TPainterCanvas canvas(painter);
    Draw(canvas);
    EXPECT_EQ(painter.pen(), callersPen);
    EXPECT_EQ(painter.font(), callersFont);
    painter.end();

    auto at = [&](double x, double y) {
        return QColor(image.pixel(static_cast<int>(x * kScale), static_cast<int>(y * kScale)));
    };
    EXPECT_EQ(at(100, 30.3), QColor(Qt::cyan));  // the aqua line, 4 pixels thick now
    EXPECT_EQ(at(100, 29.6), QColor(Qt::cyan));
    EXPECT_EQ(qAlpha(image.pixel(100 * kScale, 32 * kScale)), 0);
    EXPECT_EQ(at(150.2, 70), QColor(Qt::blue));         // the frame's right edge
    EXPECT_EQ(at(100.5, 95.2), QColor(192, 192, 192));  // the text cell of "30"
}

}  // namespace
