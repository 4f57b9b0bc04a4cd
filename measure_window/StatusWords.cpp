#include "StatusWords.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "TMeasurement.h"
#include "TQtText.h"

AnsiString StatusWords::Tr(const char *source) {
    return TQtText::FromQString(QCoreApplication::translate("StatusWords", source));
}

AnsiString StatusWords::WithReason(const AnsiString &errorText) {
    const std::string &text = errorText.str();
    const std::size_t colon = text.rfind(": ");
    if (colon == std::string::npos || colon + 2 == text.size() || colon + 2 + 4 < text.size()) return errorText;
    int code = 0;
    for (std::size_t i = colon + 2; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return errorText;
        code = code * 10 + (text[i] - '0');
    }
    AnsiString reason = AnsiString(std::strerror(code));
    // A pty or USB adapter that goes away fails the next read with EIO.
    if (code == EIO && text.rfind("Read Error: ", 0) == 0) reason += Tr(": gauge unplugged?");
    return errorText + " (" + reason + ")";
}

AnsiString StatusWords::Escaped(const AnsiString &text) {
    std::string out;
    for (const char ch : text.str()) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) {
            out += ch;
        } else {
            // The measurement's escapes, for control characters only.
            out += TMeasurement::Visible(AnsiString(std::string(1, ch))).str();
        }
    }
    return AnsiString(out);
}

AnsiString StatusWords::Roundness(const AnsiString &decimal) {
    return TQtText::FromQString(
        QCoreApplication::translate("StatusWords", "Roundness %1 mm").arg(TQtText::ToQString(decimal)));
}

AnsiString StatusWords::Garbled(const AnsiString &lineSettings) {
    return TQtText::FromQString(
        QCoreApplication::translate("StatusWords", "The line looks garbled: check the gauge's speed and framing (%1)")
            .arg(TQtText::ToQString(lineSettings)));
}

AnsiString StatusWords::CutOff(const AnsiString &piece, bool hungUp, bool translated) {
    if (!translated) return hungUp ? "cut off: the line hung up" : "incomplete reading";
    const char *source = hungUp ? QT_TRANSLATE_NOOP("StatusWords", "'%1' cut off: the line hung up")
                                : QT_TRANSLATE_NOOP("StatusWords", "'%1' is an incomplete reading");
    return TQtText::FromQString(
        QCoreApplication::translate("StatusWords", source).arg(TQtText::ToQString(TMeasurement::Visible(piece))));
}

AnsiString StatusWords::Rejected(StrictReading::Verdict verdict, const AnsiString &reading, bool translated) {
    const char *source = "";
    switch (verdict) {
        case StrictReading::Verdict::Reading: return AnsiString();
        case StrictReading::Verdict::NotANumber:
            source = QT_TRANSLATE_NOOP("StatusWords", "'%1' is not a number");
            break;
        case StrictReading::Verdict::NoPoint:
            source = QT_TRANSLATE_NOOP("StatusWords", "'%1' has no decimal point");
            break;
        case StrictReading::Verdict::FewerDecimals:
            source = QT_TRANSLATE_NOOP("StatusWords", "'%1' has fewer than four decimals");
            break;
        case StrictReading::Verdict::OutOfRange:
            source = QT_TRANSLATE_NOOP("StatusWords", "'%1' is outside 14.9000…14.9999");
            break;
    }
    const AnsiString shown = TMeasurement::Visible(StrictReading::WithoutLineEnd(reading));
    const QString text = translated ? QCoreApplication::translate("StatusWords", source) : QString::fromUtf8(source);
    return TQtText::FromQString(text.arg(TQtText::ToQString(shown)));
}
