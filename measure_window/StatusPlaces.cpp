/*
 * Turns measurement events and setter calls into the four places of the status line. Each Heard
 * overload or setter changes only the fields of one place and then calls Show. Show builds that
 * place's text, shortening hints, tooltip and background, and echoes new words once when an echo
 * is set. It then hands the place to the line while one remains. Rejected and cut-off readings
 * feed a GarbledLineWatch, so a run of rejections becomes one hint about the line settings instead
 * of many single failures.
 */
#include "StatusPlaces.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "FailureWords.h"
#include "GaugeFacts.h"
#include "StatusWords.h"
#include "TMeasurement.h"
#include "TQtText.h"
#include "TStatusLine.h"

namespace {
QString Tr(const char *text) { return QCoreApplication::translate("StatusPlaces", text); }

QString Q(const AnsiString &text) { return TQtText::ToQString(text); }

// Plain gives no colour (nullopt), so the place keeps the line's own background.
std::optional<TColor> Background(StatusPlaces::Tone tone) {
    switch (tone) {
        case StatusPlaces::Tone::Plain: break;
        case StatusPlaces::Tone::Pass: return clLime;
        case StatusPlaces::Tone::Fail: return clRed;
        case StatusPlaces::Tone::Warning: return static_cast<TColor>(0x0000BFFF);  // amber
    }
    return std::nullopt;
}

// Ranks tones so that where several messages share a place, the most serious one colours it: Fail
// over Warning over Pass over Plain.
int Weight(StatusPlaces::Tone tone) {
    switch (tone) {
        case StatusPlaces::Tone::Plain: return 0;
        case StatusPlaces::Tone::Pass: return 1;
        case StatusPlaces::Tone::Warning: return 2;
        case StatusPlaces::Tone::Fail: return 3;
    }
    return 0;
}
}  // namespace

// The listeners capture this; connections_ is a member, so its Connections disconnect them when
// the object is destroyed.
StatusPlaces::StatusPlaces(MeasurementEvents &events, TStatusLine *line) : line_(line) {
    connections_.push_back(events.readings.Connect([this](const auto &reading) { Heard(reading); }));
    connections_.push_back(events.parts.Connect([this](const auto &part) { Heard(part); }));
    connections_.push_back(events.port.Connect([this](const auto &port) { Heard(port); }));
    // Clearing disconnects every listener, this one included while it is being told, which
    // EventChannel allows; no later event reaches this object.
    connections_.push_back(events.closed.Connect([this](const auto &) { connections_.clear(); }));
    // When the line is too narrow: first the words after the part's message,
    // then the files; never the verdict, the figure or the port's state.
    if (line_) line_->SetGiveWay({MessagePlace, FilePlace});
    // The port may have been reported before this object existed, so its last known state is shown
    // at once.
    Heard(events.PortNow());
}

void StatusPlaces::Heard(const MeasurementEvents::Reading &reading) {
    using Outcome = MeasurementEvents::Reading::Outcome;
    switch (reading.outcome) {
        case Outcome::Accepted:
            // An accepted reading ends any rejected run in the watch and replaces the previous
            // reading's or command's message.
            garbled_.Note(false);
            message_ = {};
            // Only the last sample says the part is complete; the fourth field marks it quiet, so
            // it is shown but not echoed.
            if (reading.index == Gauge::kMaxSamples)
                message_ = {Tr("Measurement complete: %1 samples").arg(Gauge::kMaxSamples), Tone::Plain, {}, true};
            break;
        case Outcome::Rejected:
            // Note is true while 5 in a row or 10 of the last 20 were rejected; then the
            // line-settings hint stands in for the single failure.
            if (garbled_.Note(true)) {
                message_ = {Q(StatusWords::Garbled(TQtText::FromQString(lineSettings_))), Tone::Plain, {}};
            } else {
                // The failure's first argument, when there is one, is the piece the line may
                // shorten in the middle.
                message_ = {FailureWords::Text(reading.reason), Tone::Plain,
                            reading.reason.args.empty() ? QString() : QString::fromStdString(reading.reason.args[0])};
            }
            break;
        case Outcome::CutOff: {
            // The cut-off head is shown quoted and is itself the piece that may be shortened.
            const QString piece = Q(TMeasurement::Visible(reading.text));
            message_ = {garbled_.Note(true) ? Q(StatusWords::Garbled(TQtText::FromQString(lineSettings_)))
                                            : "'" + piece + "' " + FailureWords::Text(reading.reason),
                        Tone::Plain, piece};
            break;
        }
        // Beyond the last sample: the part is complete and the reading is
        // recorded as ignored; said each time one comes, where the operator
        // looks, with the way on.
        case Outcome::Ignored:
            message_ = {Tr("Part complete: reading ignored \u2014 New part (Ctrl+N)"), Tone::Warning, {}};
            // Echo skips text equal to what it last sent, so forgetting it makes the same warning
            // echo again for every further ignored reading.
            echoedMessage_.clear();
            break;
    }
    Show(MessagePlace);
}

void StatusPlaces::Heard(const MeasurementEvents::Part &part) {
    using Change = MeasurementEvents::Part::Change;
    switch (part.change) {
        // A new part clears its verdict and note and the report and picture messages; settings,
        // records and link messages stay.
        case Change::Started:
            message_ = {};
            verdict_.clear();
            note_.clear();
            verdictTone_ = Tone::Plain;
            // A report or a picture speaks of the part it was made of.
            for (Subject subject : {Subject::Report, Subject::Picture}) {
                files_[static_cast<int>(subject)] = {};
                fileLines_[static_cast<int>(subject)].clear();
            }
            Show(PartPlace);
            Show(FilePlace);
            break;
        case Change::Reopened:
            // digits holds the samples left after the discard: with 2 left the message reads
            // "Sample 3 discarded".
            message_ = {Tr("Sample %1 discarded").arg(static_cast<int>(part.digits.size()) + 1), Tone::Plain, {}};
            verdict_.clear();
            note_.clear();
            verdictTone_ = Tone::Plain;
            Show(PartPlace);
            break;
        case Change::Completed:
        // Completed and Left return before anything is redrawn.
        case Change::Left: return;
    }
    Show(MessagePlace);
}

void StatusPlaces::Heard(const MeasurementEvents::Port &port) {
    // Kept so a later garbled-line hint can name the settings in use.
    lineSettings_ = Q(port.lineSettings);
    port_ = PortText(port, &portPiece_);
    portConnected_ = port.state == MeasurementEvents::Port::State::Connected;
    Show(PortPlace);
}

// Builds "<name> (<device>) <settings> <state>"; shorten receives only the text before the
// settings, which is all the line may cut.
QString StatusPlaces::PortText(const MeasurementEvents::Port &port, QString *shorten) {
    using State = MeasurementEvents::Port::State;
    const QString name = Q(port.name);
    QString text = name;
    if (port.state == State::Waiting) {
        // What the name resolves to now, not when it was last opened.
        std::error_code error;
        const std::filesystem::path path(port.name.str());
        if (std::filesystem::is_symlink(path, error)) {
            const std::filesystem::path target = std::filesystem::canonical(path, error);
            text += " (" + (error ? Tr("missing") : QString::fromStdString(target.string())) + ")";
        } else if (!std::filesystem::exists(path, error)) {
            text += " (" + Tr("missing") + ")";
        }
    } else if (!port.device.IsEmpty()) {
        text += " (" + Q(port.device) + ")";
    }
    // The name and the device may be shortened, never the speed or the state.
    if (shorten) *shorten = text;
    text += " " + Q(port.lineSettings) + " ";
    if (port.state == State::Connected) {
        text += Tr("connected");
    } else if (!port.message.IsEmpty()) {
        if (port.state == State::Waiting) text += Tr("waiting:") + " ";
        text += Q(StatusWords::PortProblem(port.message, port.errorCode, port.errorWords, port.whileReading));
    } else {
        text += Tr("not opened");
    }
    return text;
}

// The digit range times 5 is the radius range in 0.00001 mm: digits 100 and 286 give 186 × 5 =
// 930, which five decimals make 0.00930.
QString StatusPlaces::RoundnessText(const std::vector<int> &digits, char decimalSeparator) {
    if (digits.empty()) return {};
    const auto [low, high] = std::minmax_element(digits.begin(), digits.end());
    // A radius is half a diameter: 0.00005 mm a gauge step.
    std::string figure = Gauge::Fixed(static_cast<long long>(*high - *low) * 5, 5);
    // Any point in the figure becomes the caller's separator, so the figure reads as the records
    // write it.
    std::replace(figure.begin(), figure.end(), '.', decimalSeparator);
    return Tr("Roundness %1 mm").arg(QString::fromStdString(figure));
}

void StatusPlaces::ShowRoundness(const std::vector<int> &digits, char decimalSeparator) {
    if (digits.empty()) {
        SetMessage(Tr("No samples yet: roundness needs at least one reading."));
        return;
    }
    // figure is set, so Show keeps the whole roundness text from being cut; quiet stays false, so
    // it is echoed.
    message_ = {RoundnessText(digits, decimalSeparator), Tone::Plain, {}, false, true};
    Show(MessagePlace);
}

void StatusPlaces::SetPart(long number, const QString &id, const QString &verdict, Tone tone) {
    // Until the first SetPart the part place stays empty, even when an operator or a note was set
    // before.
    partShown_ = true;
    number_ = number;
    id_ = id;
    verdict_ = verdict;
    verdictTone_ = tone;
    Show(PartPlace);
}

void StatusPlaces::SetOperator(const QString &id, bool shown) {
    // Unchanged values skip the redraw.
    if (id == operator_ && shown == operatorShown_) return;
    operator_ = id;
    operatorShown_ = shown;
    Show(PartPlace);
}

void StatusPlaces::SetPartNote(const QString &note, const QString &detail) {
    note_ = note;
    noteDetail_ = detail;
    Show(PartPlace);
}

void StatusPlaces::SetMessage(const QString &text, Tone tone, const QString &piece) {
    message_ = {text, tone, piece};
    Show(MessagePlace);
}

void StatusPlaces::SetProcessMessage(const QString &text, Tone tone) {
    process_ = {text, tone, {}};
    Show(MessagePlace);
}

void StatusPlaces::SetStudyMessage(const QString &text) {
    study_ = {text, Tone::Plain, {}};
    Show(MessagePlace);
}

void StatusPlaces::SetFileMessage(Subject subject, const QString &text, Tone tone, const QString &path) {
    files_[static_cast<int>(subject)] = {text, tone, path};
    // Empty text gives no lines, so nothing is echoed for a cleared subject.
    fileLines_[static_cast<int>(subject)] = text.isEmpty() ? QStringList() : QStringList{text};
    Show(FilePlace);
}

void StatusPlaces::SetFileMessages(Subject subject, const QStringList &texts, Tone tone) {
    // Shown joined on one line, but echoed one entry at a time from fileLines_.
    files_[static_cast<int>(subject)] = {texts.join(" · "), tone, {}};
    fileLines_[static_cast<int>(subject)] = texts;
    Show(FilePlace);
}

void StatusPlaces::EchoTo(std::function<void(const QString &)> echo) {
    echo_ = std::move(echo);
    // Redrawing these places sends what they already show to the new echo, since nothing was
    // echoed before; the part place is never echoed.
    for (Place place : {MessagePlace, PortPlace, FilePlace}) Show(place);
}

QString StatusPlaces::StampedLine(const QString &message) {
    return QDateTime::currentDateTime().toString(Qt::ISODate) + " roundness: " + TStatusLine::Escaped(message) + '\n';
}

void StatusPlaces::ToStandardError(const QString &message) {
    // Flushed at once so each message reaches standard error as it happens.
    std::fputs(StampedLine(message).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// last holds what this place echoed before, so a redraw with unchanged words says nothing. An
// empty text is remembered but not sent, so a message that returns after a clear is echoed again.
void StatusPlaces::Echo(QString &last, const QString &now) {
    if (!echo_ || now == last) return;
    last = now;
    if (!now.isEmpty()) echo_(now);
}

void StatusPlaces::Show(Place place) {
    TStatusLine::Place shown;
    switch (place) {
        case PartPlace: {
            // Before the first SetPart the line gets a default, empty place.
            if (!partShown_) break;
            QStringList words;
            if (operatorShown_)
                words << (operator_.isEmpty() ? Tr("Nobody signed in") : Tr("Operator %1").arg(operator_));
            words << Tr("Part %1").arg(number_);
            if (!id_.isEmpty()) words << id_;
            if (!verdict_.isEmpty()) words << verdict_;
            if (!note_.isEmpty()) words << note_;
            shown.text = words.join(" · ");
            // Only the ID may be shortened in the middle.
            shown.shorten = id_;
            // Nobody signed in is amber until the verdict's colour says more.
            shown.background = Background(
                verdictTone_ == Tone::Plain && operatorShown_ && operator_.isEmpty() ? Tone::Warning : verdictTone_);
            // The verdict is never cut; the tooltip has each reason in full.
            if (!noteDetail_.isEmpty()) {
                // removeLast drops the last word, the short note when one is set, and the tooltip
                // adds the full detail on its own line.
                words.removeLast();
                shown.tooltip = words.join(" · ") + '\n' + noteDetail_;
            }
            break;
        }
        case MessagePlace: {
            // A quiet message is echoed as empty, which resets the memory without printing
            // anything.
            Echo(echoedMessage_, message_.quiet ? QString() : message_.text);
            Echo(echoedProcess_, process_.text);
            Echo(echoedStudy_, study_.text);
            QStringList words;
            if (!study_.text.isEmpty()) words << study_.text;
            if (!message_.text.isEmpty()) words << message_.text;
            if (!process_.text.isEmpty()) words << process_.text;
            shown.text = words.join(" · ");
            shown.shorten = message_.piece;
            // The study's guidance and the roundness stay whole; words after
            // them, or a message, give way.
            shown.mayCut = true;
            const int before = study_.text.isEmpty() ? 0 : static_cast<int>(study_.text.size());
            // keep counts the leading characters never cut: the study text, plus the 3-character "
            // · " and the message when it is a figure. A 20-character study and a 24-character
            // roundness keep 20 + 3 + 24 = 47.
            shown.keep = message_.figure ? before + (before ? 3 : 0) + static_cast<int>(message_.text.size()) : before;
            // The more serious of the message's and the process's tone colours the place.
            shown.background =
                Background(Weight(message_.tone) >= Weight(process_.tone) ? message_.tone : process_.tone);
            break;
        }
        case PortPlace:
            // While the port is connected it is echoed only after a problem was echoed, so a port
            // connected from the start stays silent but its mending is told.
            if (!portConnected_ || portTroubled_) Echo(echoedPort_, port_);
            // Set only when an echo exists, and never cleared, so every later port change is
            // echoed.
            if (echo_ && !portConnected_) portTroubled_ = true;
            // The name and device may be shortened in the middle; the state stays.
            shown = {port_, portPiece_, false, std::nullopt, {}, 0};
            break;
        case FilePlace: {
            QStringList words;
            Tone tone = Tone::Plain;
            for (std::size_t i = 0; i < files_.size(); ++i) {
                // Each line that was not said already, once.
                if (echo_ && fileLines_[i] != echoedFiles_[i]) {
                    for (const QString &line : fileLines_[i])
                        if (!echoedFiles_[i].contains(line)) echo_(line);
                    echoedFiles_[i] = fileLines_[i];
                }
                if (files_[i].text.isEmpty()) continue;
                words << files_[i].text;
                if (Weight(files_[i].tone) > Weight(tone)) tone = files_[i].tone;
                // The first shown subject with a piece gives the text that may be shortened.
                if (shown.shorten.isEmpty()) shown.shorten = files_[i].piece;
            }
            shown.text = words.join(" · ");
            shown.mayCut = true;
            shown.background = Background(tone);
            break;
        }
        // PlaceCount is no place; nothing is sent.
        case PlaceCount: return;
    }
    // With line_ null the fields are still kept up to date and echoes still go out.
    if (line_) line_->SetPlace(place, shown);
}
