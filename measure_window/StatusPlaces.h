#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "Connection.h"
#include "GarbledLineWatch.h"
#include "MeasurementEvents.h"

class TStatusLine;

// The status line's places, in the order the operator needs them: the part
// (number, ID, verdict in its colour), the last figure or message about the
// current part, the port (name, device, speed, state), and messages about
// files. It listens to the measurement's events, so each message belongs to
// what it speaks of: a reading's or a command's message goes with the next
// reading or command, "Sample 3 discarded" when sample 3 comes again,
// "Measurement complete" when the part is reopened or left, a report's
// message with the part it was written for.
//
// Others put their words in with the setters below; each setter replaces
// only its own words. Headless, every message also goes to an echo (standard
// error) the moment it is shown; what is well from the start (the port
// connected, a part complete, which standard output tells) is not echoed,
// the mending of a problem is.
class StatusPlaces {
public:
    enum class Tone { Plain, Pass, Fail, Warning };
    enum Place { PartPlace, MessagePlace, PortPlace, FilePlace, PlaceCount };
    // What a file message speaks of; each keeps its own words. Report and
    // Picture belong to the part and go when the next part starts.
    enum class Subject { Settings, Records, Report, Picture, Link, Count };

    StatusPlaces(MeasurementEvents &events, TStatusLine *line);

    // The part place: "Part 12 · <ID> · PASS", the verdict in its tone.
    void SetPart(long number, const QString &id, const QString &verdict, Tone tone);
    // Who measures, before the part: "Operator 17", or "Nobody signed in" on
    // amber while the part has no verdict. Not shown: the place as before.
    void SetOperator(const QString &id, bool shown);
    // Words after the verdict (why it is so, short) and the same in full
    // for the tooltip, one line each; empty clears them.
    void SetPartNote(const QString &note, const QString &detail = {});
    // A message about the current part or a command (a figure, "Nothing to
    // discard"); the next reading or command replaces it. piece, when given,
    // may be shortened in the middle (a reading's text).
    void SetMessage(const QString &text, Tone tone = Tone::Plain, const QString &piece = {});
    // A message about the process (a signal); kept beside the part's message
    // until replaced; empty clears it.
    void SetProcessMessage(const QString &text, Tone tone = Tone::Warning);
    // A gauge study's guidance (what to measure next): first in the message
    // place, never cut, kept until replaced; empty clears it.
    void SetStudyMessage(const QString &text);
    // A message about a file (records, settings, a report, a picture) or the
    // database link; path, when given, may be shortened in the middle. Empty
    // text clears the subject's message.
    void SetFileMessage(Subject subject, const QString &text, Tone tone = Tone::Plain, const QString &path = {});
    // Several messages about one subject (the settings' problems): shown
    // side by side, echoed one line each.
    void SetFileMessages(Subject subject, const QStringList &texts, Tone tone = Tone::Plain);
    void SetLinkMessage(const QString &text, Tone tone = Tone::Plain) { SetFileMessage(Subject::Link, text, tone); }

    // Button4: the part's roundness as a message, or why there is none.
    void ShowRoundness(const std::vector<int> &digits, char decimalSeparator);

    // Every message from now on, and those shown already, go to echo as they
    // come, one at a time, in the words the line shows.
    void EchoTo(std::function<void(const QString &)> echo);
    // One line on standard error: "2026-12-15T09:14:37 roundness: <message>".
    static void ToStandardError(const QString &message);
    // That line, with its line end, escaped as the status line shows it.
    static QString StampedLine(const QString &message);

    // The words of the port's state as the port place shows them.
    static QString PortText(const MeasurementEvents::Port &port, QString *shorten = nullptr);
    // "Roundness 0.00930 mm": the records' five decimals, the locale's point.
    static QString RoundnessText(const std::vector<int> &digits, char decimalSeparator);

private:
    struct Message {
        QString text;
        Tone tone = Tone::Plain;
        QString piece;
        // Shown but not echoed: the part's line on standard output says it.
        bool quiet = false;
        // A figure (the roundness): never cut when the line is too narrow.
        bool figure = false;
    };
    void Heard(const MeasurementEvents::Reading &reading);
    void Heard(const MeasurementEvents::Part &part);
    void Heard(const MeasurementEvents::Port &port);
    void Show(Place place);
    void Echo(QString &last, const QString &now);

    TStatusLine *line_;  // null once the window has closed
    GarbledLineWatch garbled_;
    QString lineSettings_;
    // The part place.
    long number_ = 0;
    QString id_, verdict_, note_, noteDetail_;
    QString operator_;
    bool operatorShown_ = false;
    Tone verdictTone_ = Tone::Plain;
    bool partShown_ = false;
    // The message place.
    Message message_, process_, study_;
    // The port place.
    QString port_, portPiece_;
    bool portConnected_ = false;
    bool portTroubled_ = false;  // a problem was echoed: its mending is said too
    // The file place.
    std::array<Message, static_cast<int>(Subject::Count)> files_;
    // What was echoed last for each message, so a message goes out once.
    std::function<void(const QString &)> echo_;
    QString echoedMessage_, echoedProcess_, echoedStudy_, echoedPort_;
    std::array<QStringList, static_cast<int>(Subject::Count)> fileLines_;  // what each subject says, one by one
    std::array<QStringList, static_cast<int>(Subject::Count)> echoedFiles_;
    std::vector<Connection> connections_;
};
