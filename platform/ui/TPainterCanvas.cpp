/*
 * Replays canvas calls through a caller's painter. MoveTo only records the pen position, LineTo
 * draws from it and moves it, and TextOut leaves it where it is.
 */
#include "TPainterCanvas.h"

#include <QFontMetrics>
#include <QPen>
#include <algorithm>

#include "TQtColor.h"
#include "TQtFont.h"
#include "TQtText.h"

void TPainterCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void TPainterCanvas::LineTo(int x, int y) {
    DrawLine(painter_, *Pen, {penX_, penY_}, {x, y});
    penX_ = x;
    penY_ = y;
}

void TPainterCanvas::TextOut(int x, int y, const AnsiString &text) {
    DrawText(painter_, *Font, BrushColor, {x, y}, text);
}

void TPainterCanvas::DrawLine(QPainter &painter, const TPen &pen, QPoint from, QPoint to) {
    // Saving and restoring hands the painter back to the caller with its own pen and font.
    painter.save();
    QPen q(TQtColor::ToQColor(pen.Color));
    // A width of 0 or less is drawn one pixel wide, with square caps.
    q.setWidth(std::max(pen.Width, 1));
    q.setCapStyle(pen.Width <= 1 ? Qt::SquareCap : Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    painter.setPen(q);
    painter.drawLine(from, to);
    painter.restore();
}

void TPainterCanvas::DrawText(QPainter &painter, const TFont &font, TColor background, QPoint topLeft,
                              const AnsiString &text) {
    painter.save();
    const QFont q = TQtFont::ToQFont(font);
    painter.setFont(q);
    const QString s = TQtText::ToQString(text);
    // The window's metrics, so the cell covers what it covers on screen.
    const QFontMetrics metrics(q);
    // The opaque cell is one line of the font high and as wide as the text's advance, and it is
    // filled before the text is drawn on it.
    painter.fillRect(QRect(topLeft.x(), topLeft.y(), metrics.horizontalAdvance(s), metrics.height()),
                     TQtColor::ToQColor(background));
    painter.setPen(TQtColor::ToQColor(font.Color));
    // drawText places the baseline, so adding the ascent puts the text's top at the point.
    painter.drawText(topLeft.x(), topLeft.y() + metrics.ascent(), s);
    painter.restore();
}
