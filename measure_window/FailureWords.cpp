#include "FailureWords.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
struct Source {
    const char *context;
    const char *text;
};

// Each text under the class that said it before failures had codes, so the
// translations stay where they are.
Source SourceOf(Failure::Code code) {
    using Code = Failure::Code;
    switch (code) {
        case Code::None: break;
        case Code::ReadingNotAnInteger:
            return {"StatusWords", QT_TRANSLATE_NOOP("StatusWords", "'%1' is not a valid integer value")};
        case Code::ReadingNotANumber: return {"StatusWords", QT_TRANSLATE_NOOP("StatusWords", "'%1' is not a number")};
        case Code::ReadingNoPoint:
            return {"StatusWords", QT_TRANSLATE_NOOP("StatusWords", "'%1' has no decimal point")};
        case Code::ReadingFewerDecimals:
            return {"StatusWords", QT_TRANSLATE_NOOP("StatusWords", "'%1' has fewer than four decimals")};
        case Code::ReadingOutOfRange:
            return {"StatusWords", QT_TRANSLATE_NOOP("StatusWords", "'%1' is outside 14.9000…14.9999")};
        case Code::ReadingCutOff: return {"StatusWords", QT_TRANSLATE_NOOP("StatusWords", "cut off: the line hung up")};
        case Code::ReadingIncomplete: return {"StatusWords", QT_TRANSLATE_NOOP("StatusWords", "incomplete reading")};
        case Code::ToleranceNotANumber:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "'%1' is not a number in mm")};
        case Code::ToleranceTooManyDecimals:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "'%1' has more than 5 decimals: the records keep a roundness to 0.00001 mm")};
        case Code::ToleranceOutOfRange:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords", "the tolerance must be above 0 and below 0.1 mm, not %1")};
        case Code::FileFailed: return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1: %2")};
        case Code::RecordsOtherHeader:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1 has another header: rows go to %2")};
        case Code::RecordsNotRegular:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1 is not a regular file: rows go to %2")};
        case Code::FileNotRegular:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1 is not a regular file: left alone")};
        case Code::RecordsFolderInUse:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1 is in use by another station")};
        case Code::PortsUdevUnreachable:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "udev cannot be reached")};
        case Code::PortsUdevCannotList:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "udev cannot list the tty devices")};
        case Code::SettingsTooLarge:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1 is larger than 1 MB")};
        case Code::ReportTooManyReadings:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "a part has at most %1 readings, not %2")};
        case Code::ReportNotAReading:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "reading %1 (%2) is not a gauge reading: %3")};
        case Code::ReportCannotDraw:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1: cannot draw the page")};
        case Code::ReportCannotFinish:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1: cannot finish the page")};
        case Code::ReportNoStage: return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "there is no stage %1")};
    }
    return {"FailureWords", ""};
}
}  // namespace

QString FailureWords::Words(const Failure &failure, bool translated) {
    Source source = SourceOf(failure.code);
    Failure given = failure;
    // The holder of a records folder, as far as it is known.
    if (failure.code == Failure::Code::RecordsFolderInUse && failure.args.size() == 3) {
        const bool pid = !failure.args[1].empty(), name = !failure.args[2].empty();
        if (pid && name)
            source.text = QT_TRANSLATE_NOOP("FailureWords", "%1 is in use by another station: process %2 (%3)");
        else if (pid) source.text = QT_TRANSLATE_NOOP("FailureWords", "%1 is in use by another station: process %2");
        given.args.resize(pid ? (name ? 3 : 2) : 1);
    }
    QString text =
        translated ? QCoreApplication::translate(source.context, source.text) : QString::fromUtf8(source.text);
    QStringList args;
    for (const std::string &arg : given.args) args << QString::fromStdString(arg);
    // One pass, so an argument that holds "%2" stays as it is.
    switch (args.size()) {
        case 0: return text;
        case 1: return text.arg(args[0]);
        case 2: return text.arg(args[0], args[1]);
        case 3: return text.arg(args[0], args[1], args[2]);
        default: return text.arg(args[0], args[1], args[2], args[3]);
    }
}

QString FailureWords::Text(const Failure &failure) { return Words(failure, true); }

QString FailureWords::English(const Failure &failure) { return Words(failure, false); }
