#pragma once

#include <QString>

#include "AnsiString.h"

// The program's 8-bit strings hold UTF-8 on Linux; Qt wants UTF-16.
class TQtText {
public:
    static QString ToQString(const AnsiString &text);
    static AnsiString FromQString(const QString &text);
};
