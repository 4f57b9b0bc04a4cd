#include "DatabaseLink.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>
#include <QPointer>
#include <mutex>

#include "FailureWords.h"
#include "Schema.h"
#include "Sender.h"

namespace {
QString Tr(const char *text) { return QCoreApplication::translate("DatabaseLink", text); }
QString Q(const std::string &text) { return QString::fromStdString(text); }
std::mutex &HandOver() {
    static std::mutex handOver;
    return handOver;
}
}  // namespace

QString DatabaseLink::Waiting(const SenderStatus &s) {
    if (s.partsWaiting > 0) return Tr("%1 parts waiting").arg(s.partsWaiting);
    if (s.readingsWaiting > 0) return Tr("%1 readings waiting").arg(s.readingsWaiting);
    if (s.stagesWaiting > 0) return Tr("%1 stages waiting").arg(s.stagesWaiting);
    return {};
}

DatabaseLink::DatabaseLink(const Options &options) : options_(options), alive_(std::make_shared<bool>(true)) {
    if (options.off || options.recordsFolder.isEmpty()) return;
    const bool fromOption = options.option.has_value();
    const std::string text = fromOption ? *options.option : options.setting.toStdString();
    const ConnectionInfo info = ConnectionInfo::Parse(text);
    switch (info.Trouble()) {
        case ConnectionInfo::Problem::Empty: return;
        case ConnectionInfo::Problem::Password:
            problem_ =
                Tr("Setting database ignored: a password is never kept in roundness.conf; put it in "
                   "~/.pgpass or a pg_service.conf entry");
            return;
        case ConnectionInfo::Problem::Syntax:
            problem_ = Tr("Setting database ignored: %1").arg(Q(info.Detail()));
            return;
        case ConnectionInfo::Problem::None: break;
    }
    Sender::Options senderOptions;
    senderOptions.folder = options.recordsFolder.toStdString();
    senderOptions.connection = info;
    // The folder's UUID cross-checked with the settings': a copied folder
    // or copied settings send nothing under a doubtful identity.
    if (const Failure failed = StationIdentity::Load(senderOptions.folder, options.stationName.toStdString(),
                                                     options.keptUuid.toStdString(), options.settingsFile.toStdString(),
                                                     senderOptions.station)) {
        problem_ = Tr("Database not used: %1").arg(FailureWords::Text(failed));
        return;
    }
    if (options.keptUuid.isEmpty() && options.keepUuid) {
        // Without it in the settings the folder alone carries the identity:
        // sending goes on, and the log says why it is not kept.
        if (const Failure failed = options.keepUuid(Q(senderOptions.station.Uuid())); failed && options.log)
            options.log(
                Tr("Database: the station UUID is not kept in the settings: %1").arg(FailureWords::Text(failed)));
    }
    // The sender's thread only posts; the words are made on the main thread.
    // The post is made and taken under one mutex of ours: Qt's own queue
    // hands the call over behind locks the thread sanitizer cannot see.
    std::weak_ptr<bool> alive = alive_;
    senderOptions.changed = [this, alive] {
        const std::lock_guard posting(HandOver());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive] {
                std::unique_lock taking(HandOver());
                const bool living = static_cast<bool>(alive.lock());
                taking.unlock();
                if (living) Changed();
            },
            Qt::QueuedConnection);
    };
    // No server named: libpq's defaults (PGHOST, the local socket ...).
    const QString named = Q(info.Server());
    server_ = named.isEmpty() || named.startsWith('(')
                  ? QStringList{Tr("the libpq defaults"), named}.join(' ').trimmed()
                  : named;
    sender_ = std::make_unique<Sender>(std::move(senderOptions));
    sender_->Start();
}

DatabaseLink::~DatabaseLink() {
    alive_.reset();
    Stop();
}

void DatabaseLink::Stop() {
    if (sender_) sender_->Stop();
}

void DatabaseLink::Finish(std::chrono::milliseconds most) {
    if (!sender_) return;
    if (sender_->Finish(Deadline::In(most))) return;
    const SenderStatus now = sender_->Status();
    if (options_.log && !Waiting(now).isEmpty())
        options_.log(Tr("Database: %1, sent at the next start").arg(Waiting(now)));
}

void DatabaseLink::RowsRecorded() {
    if (sender_) sender_->Wake();
}

void DatabaseLink::Changed() {
    if (!sender_) return;
    const SenderStatus now = sender_->Status();
    if (options_.log) {
        const QString problem = ProblemWords(now);
        if (now.link == SenderStatus::Link::Failing && problem != ProblemWords(last_))
            options_.log(
                Tr("Database: %1 (%2)").arg(problem, Waiting(now).isEmpty() ? Tr("nothing waiting") : Waiting(now)));
        failingSaid_ = failingSaid_ || now.link == SenderStatus::Link::Failing;
        if (failingSaid_ && now.link == SenderStatus::Link::UpToDate && !now.readingsWaiting && !now.partsWaiting &&
            !now.stagesWaiting) {
            options_.log(Tr("Database: caught up, everything confirmed"));
            failingSaid_ = false;
        }
        // Said once, as the server or libpq said it.
        if (now.notice && now.notice != last_.notice)
            options_.log(Tr("Database: %1").arg(FailureWords::Text(now.notice)));
        if (now.skipped > last_.skipped)
            options_.log(Tr("Database: row skipped, it cannot be read: %1").arg(FailureWords::Text(now.lastSkipped)));
        if (now.conflicts > last_.conflicts) options_.log(Tr("Database: %1").arg(FailureWords::Text(now.lastConflict)));
        if (now.otherHost && now.otherHost.args.size() > 1 &&
            (!last_.otherHost || last_.otherHost.args[1] != now.otherHost.args[1]))
            options_.log(Tr("Database: %1").arg(FailureWords::Text(now.otherHost)));
    }
    last_ = now;
    if (options_.changed) options_.changed();
}

QString DatabaseLink::ProblemWords(const SenderStatus &s) {
    switch (s.problem) {
        case SenderStatus::Problem::None: return {};
        case SenderStatus::Problem::Server: return FailureWords::Text(s.detail);
        case SenderStatus::Problem::NewerSchema:
            return Tr("the database has schema version %1, newer than this program's %2; nothing is sent until "
                      "the program is updated")
                .arg(s.schemaVersion)
                .arg(Schema::kVersion);
        case SenderStatus::Problem::OlderSchema:
            return Tr("the database has schema version %1, older than this program's %2, and this station may not "
                      "upgrade it (%3); nothing is sent until the tables' owner runs: roundness --database-schema "
                      "--from %1 | psql")
                .arg(s.schemaVersion)
                .arg(Schema::kVersion)
                .arg(FailureWords::Text(s.detail));
        case SenderStatus::Problem::Progress: return Tr("progress not kept: %1").arg(FailureWords::Text(s.detail));
    }
    return {};
}

QString DatabaseLink::StatusWords(const SenderStatus &s) {
    const QString problem = ProblemWords(s);
    const QString waiting = Waiting(s);
    if (s.link == SenderStatus::Link::Failing && !problem.isEmpty()) {
        // What libpq or the server said beside it may be the cause (a
        // password file passed over).
        const QString why = s.notice ? Tr("%1 · %2").arg(problem, FailureWords::Text(s.notice)) : problem;
        return waiting.isEmpty() ? Tr("Database: %1").arg(why) : Tr("Database: %1 · %2").arg(waiting, why);
    }
    // A part or two on its way for a moment is not worth a word.
    if (s.partsWaiting > 1 || (s.link == SenderStatus::Link::Connecting && !waiting.isEmpty()))
        return Tr("Database: %1").arg(waiting);
    if (!problem.isEmpty()) return Tr("Database: %1").arg(problem);
    // One identity sending from two PCs stays said while it lasts.
    if (s.otherHost) return Tr("Database: %1").arg(FailureWords::Text(s.otherHost));
    // What the server refused or a file changed under its mark stays said;
    // rows it held already are only logged.
    if (s.conflicts > 0)
        return Tr("Database: %1 rows differ from the server's, the last %2")
            .arg(s.conflicts)
            .arg(FailureWords::Text(s.lastConflict));
    if (s.notice && s.notice.code != Failure::Code::DatabaseRowsHeld)
        return Tr("Database: %1").arg(FailureWords::Text(s.notice));
    // Rows left out (torn, refused) are said for the run, with the last.
    if (s.skipped > 0)
        return Tr("Database: rows skipped: %1, the last %2").arg(s.skipped).arg(FailureWords::Text(s.lastSkipped));
    return {};
}

QString DatabaseLink::StatusWords() const {
    if (!problem_.isEmpty()) return problem_;
    return sender_ ? StatusWords(sender_->Status()) : QString();
}

QStringList DatabaseLink::AboutLines() const {
    // Without a database named the About box stays as it was.
    if (!sender_) return problem_.isEmpty() ? QStringList() : QStringList{problem_};
    const SenderStatus s = sender_->Status();
    QStringList lines;
    lines << Tr("Database: %1%2").arg(server_, s.encrypted ? Tr(" (TLS)") : QString());
    lines << Tr("Station: %1, UUID %2").arg(Q(s.stationName), Q(s.stationUuid));
    lines << Tr("Last confirmed: %1").arg(s.lastConfirmed.empty() ? Tr("not yet") : Q(s.lastConfirmed));
    if (s.skipped > 0)
        lines << Tr("Rows skipped (cannot be read): %1, the last %2")
                     .arg(s.skipped)
                     .arg(FailureWords::Text(s.lastSkipped));
    if (s.heldRows > 0) lines << Tr("Rows the server held already: %1").arg(s.heldRows);
    if (s.notice) lines << FailureWords::Text(s.notice);
    const QString words = StatusWords(s);
    if (!words.isEmpty()) lines << words;
    return lines;
}
