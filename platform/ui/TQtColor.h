#pragma once

#include <QColor>

#include "TColor.h"

// A stored colour (0x00BBGGRR, or a system colour) as Qt paints it.
class TQtColor {
public:
    static QColor ToQColor(TColor color);
};
