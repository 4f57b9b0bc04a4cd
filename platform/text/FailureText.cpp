/*
 * Gives each Failure code an English text marked for translation, together with the context it is
 * translated under. The %1…%9 in the text are filled from the failure's arguments. Of picks the
 * text and can swap in a fuller one when more arguments are known. Say translates the text when a
 * translator is given and then hands it to Fill, which substitutes arguments in one left-to-right
 * pass. The texts are string literals, so the const char pointers FailureText keeps stay valid
 * after SourceOf returns.
 */
#include "FailureText.h"

namespace {
// Each text under the class that said it before failures had codes, so the
// translations stay where they are.
struct Source {
    // The translation scope; translate receives it together with the text, so it must match the
    // scope the text was marked under.
    const char *context;
    const char *text;
};

// None breaks out of the switch and, like any value without a case, ends with an empty text under
// FailureWords.
Source SourceOf(Failure::Code code) {
    using Code = Failure::Code;
    switch (code) {
        case Code::None: break;
        case Code::ReadingNotAnInteger:
            // The reading texts sit under StatusWords, and %1 is the reading or the digits tried.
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
        // %1 is the file or folder and %2 the system's words. For example, {"rows.csv",
        // "Permission denied"} gives "rows.csv: Permission denied".
        case Code::FileFailed: return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1: %2")};
        case Code::RecordsOtherHeader:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1 has another header: rows go to %2")};
        case Code::RecordsNotRegular:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1 is not a regular file: rows go to %2")};
        case Code::RecordsRowMended:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "%1 line %2 was torn by a crash: it is closed and left out, the rows after it "
                                      "are whole")};
        case Code::FileNotRegular:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1 is not a regular file: left alone")};
        // This base text uses only %1; Of replaces it when the holder's process number is known.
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
        // "%1:%2" is file and line, the order Failure::At puts first. For example, {"a.csv", "12"}
        // gives "a.csv:12: a row torn off".
        case Code::RowTorn: return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1:%2: a row torn off")};
        case Code::RowFieldCount:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1:%2: %3 fields where %4 belong")};
        // %3 is the column and %4 the value, or its start.
        case Code::RowBadValue: return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1:%2: %3 '%4'")};
        case Code::RowNotFigure:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords", "%1:%2: a figure is not a decimal of the records")};
        case Code::RowNotReview:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords", "%1:%2: not an exclusion or an acceptance of a stage")};
        // Not marked for translation: the bare "%1" passes the server's words through, and Say
        // skips translation for it.
        case Code::DatabaseServer: return {"FailureWords", "%1"};
        case Code::DatabaseNoAnswer:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "no answer from the server within %1 s")};
        case Code::DatabaseNotAnswering:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "the server has not answered for %1 s: the connection is given up and made "
                                      "again")};
        case Code::DatabaseRowTooLong:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords", "%1 line %2: a row longer than %3 MB is not sent")};
        case Code::DatabaseSchemaEmpty:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "the table roundness_schema holds no schema version: nothing is sent until the "
                                      "database's owner restores it")};
        case Code::DatabaseSchemaOther:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "the table roundness_schema is not this program's (%1): nothing is sent until "
                                      "the database's owner moves it away")};
        case Code::DatabasePassfileOpen:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "the password file %1 may be read by others, so it is not used: make it "
                                      "private (chmod 600)")};
        case Code::DatabaseNotice: return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "the server says: %1")};
        case Code::DatabaseStopped: return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "stopped")};
        case Code::DatabaseWaitFailed:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "waiting for the server failed: %1")};
        case Code::DatabaseNotConnected: return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "not connected")};
        case Code::DatabaseNoCopy:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "the server did not take the rows")};
        case Code::DatabaseCannotWake:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "the database link cannot be woken: %1")};
        case Code::DatabaseNoRandom:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "no random numbers for the station's UUID: %1")};
        case Code::DatabaseNotUuid:
            return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1 does not hold a UUID: '%2'")};
        case Code::DatabaseFileReplaced:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "%1 is another file than the one the server confirmed rows of (replaced, or "
                                      "archived and begun anew): sent from its first row; rows the server holds are "
                                      "not sent twice")};
        case Code::DatabaseRowRefused: return {"FailureWords", QT_TRANSLATE_NOOP("FailureWords", "%1 line %2: %3")};
        case Code::DatabaseFileChanged:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "%1 changed up to line %2, which the server confirmed (a row edited or "
                                      "removed): read again from its start; rows the server holds are not sent "
                                      "twice, rows that differ from them are named")};
        case Code::DatabaseRowConflict:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "%1 line %2: the server holds a row of this key with other contents; not sent "
                                      "(%3)")};
        case Code::DatabaseRowsHeld:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "%1: the server held %2 of the %3 rows sent already (sent before, or one row "
                                      "twice in the file)")};
        case Code::DatabaseUuidTaken:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "the server refuses this station's rows: its UUID %1 belongs to another role "
                                      "than %2 (records or settings copied from another station, or a UUID the "
                                      "administrator has not assigned to this role); nothing is sent")};
        case Code::DatabaseOtherHost:
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "the station UUID %1 was also sent from %2 at %3: two PCs send as one station "
                                      "(records or settings copied?)")};
        case Code::DatabaseUuidDiffers:
            // Placeholders may appear out of order. Fill places each argument by its number, not
            // its position, so here the second argument comes first and a translation may order
            // them freely.
            return {"FailureWords",
                    QT_TRANSLATE_NOOP("FailureWords",
                                      "the station UUID %2 in %1 is not the %4 in %3: the records folder or the "
                                      "settings come from another station; nothing is sent until the wrong one is "
                                      "removed")};
    }
    // Reached for None and any unlisted value; Say then gives an empty string.
    return {"FailureWords", ""};
}
}  // namespace

FailureText FailureText::Of(const Failure &failure) {
    const Source source = SourceOf(failure.code);
    FailureText words{source.context, source.text, failure.args};
    // The holder of a records folder, as far as it is known.
    if (failure.code == Failure::Code::RecordsFolderInUse && failure.args.size() == 3) {
        // An empty argument counts as unknown.
        const bool pid = !failure.args[1].empty(), name = !failure.args[2].empty();
        if (pid && name)
            words.text = QT_TRANSLATE_NOOP("FailureWords", "%1 is in use by another station: process %2 (%3)");
        else if (pid) words.text = QT_TRANSLATE_NOOP("FailureWords", "%1 is in use by another station: process %2");
        // The argument count is cut to match the placeholders of the chosen text. For example,
        // {"recs", "", "prog"} has no process number, so it keeps the base text and one argument,
        // and the program name is dropped.
        words.args.resize(pid ? (name ? 3 : 2) : 1);
    }
    return words;
}

// Translation happens only when a translator is given and the text is non-empty. With no
// translator, the English literal is filled as it is.
std::string FailureText::Say(const Translate &translate) const {
    // The server's own words are not ours to translate.
    return Fill(translate && *text && std::string(text) != "%1" ? translate(context, text) : text, args);
}

// Only one digit after % is read, so "%10" with {"x"} gives "x0". A % followed by anything else is
// copied as it is. Arguments are appended to out, not rescanned.
std::string FailureText::Fill(const std::string &pattern, const std::vector<std::string> &args) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            // Placeholder numbers count from 1 and args from 0, so "%1" takes args[0].
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                out += args[n];
                // Skips the digit just consumed, so it is not copied as well.
                ++i;
                continue;
            }
        }
        // Also reached for a placeholder beyond args: Fill("%1 line %2", {"a.csv"}) gives "a.csv
        // line %2".
        out += pattern[i];
    }
    return out;
}
