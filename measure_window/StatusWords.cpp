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

AnsiString StatusWords::PortProblem(const AnsiString &message, int errorCode, const AnsiString &errorWords,
                                    bool whileReading) {
    // Opening names the device in the system's words; a read error, or a
    // failure the component has no device words for, shows the code's meaning.
    if (!whileReading && !errorWords.IsEmpty()) return message + " " + errorWords;
    if (errorCode == 0) return message;
    AnsiString reason = AnsiString(std::strerror(errorCode));
    // A pty or USB adapter that goes away fails the next read with EIO.
    if (errorCode == EIO && whileReading) reason += Tr(": gauge unplugged?");
    return message + " (" + reason + ")";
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

AnsiString StatusWords::Garbled(const AnsiString &lineSettings) {
    return TQtText::FromQString(
        QCoreApplication::translate("StatusWords", "The line looks garbled: check the gauge's speed and framing (%1)")
            .arg(TQtText::ToQString(lineSettings)));
}
