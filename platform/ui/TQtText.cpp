/*
 * Converts between the program's 8-bit strings, read as UTF-8, and QString.
 */
#include "TQtText.h"

QString TQtText::ToQString(const AnsiString &text) {
    return QString::fromUtf8(text.c_str(), static_cast<qsizetype>(text.Length()));
}

AnsiString TQtText::FromQString(const QString &text) { return AnsiString(text.toUtf8().toStdString()); }
