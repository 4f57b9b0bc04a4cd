/*
 * Maps a stored colour to a QColor, with red in the lowest byte.
 */
#include "TQtColor.h"

QColor TQtColor::ToQColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
