#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Connection.h"
#include "MeasurementEvents.h"
#include "Failure.h"
#include "SenderStatus.h"

class Sender;

// The station's side of the factory's database: starts the sender on the
// records folder when a database is named (the database= setting, or
// --database for one run; --no-database for none), and says what it does in
// the user's words: on the status line when it matters, in the About box,
// and as log lines when the link fails and when it has caught up.
class DatabaseLink : public QObject {
public:
    struct Options {
        QString setting = {};                    // database= from the settings file
        std::optional<std::string> option = {};  // --database
        bool off = false;                        // --no-database
        QString stationName = {};                // station= (empty: the host name)
        QString recordsFolder = {};              // empty: no records, nothing to send
        // The station's UUID the settings keep (station_uuid; empty: none
        // yet), their file, and how the settings keep the folder's when
        // they keep none.
        QString keptUuid = {};
        QString settingsFile = {};
        std::function<Failure(const QString &)> keepUuid = {};
        // Called on the main thread when the words may have changed.
        std::function<void()> changed = {};
        // A line for the log (headless: standard output).
        std::function<void(const QString &)> log = {};
    };

    explicit DatabaseLink(const Options &options);
    ~DatabaseLink() override;

    bool Active() const { return static_cast<bool>(sender_); }
    // Why no database is used though one was named, in words; empty otherwise.
    const QString &Problem() const { return problem_; }
    // A row went to the records: the sender looks at once.
    void RowsRecorded();
    // Ends the sender; the rows not confirmed stay in the records.
    void Stop();
    // At the end of a run: the rows written last (the part at the close, the
    // stop) go out within most, then the sender ends; what did not make it
    // is said in the log and goes at the next start.
    void Finish(std::chrono::milliseconds most);

    // The status line's words; empty when there is nothing to say.
    QString StatusWords() const;
    // The About box's lines; none when no database is named.
    QStringList AboutLines() const;

    // The words for a status, without a server (tested on their own).
    static QString StatusWords(const SenderStatus &status);
    static QString ProblemWords(const SenderStatus &status);

private:
    void Changed();
    // How many rows are waiting, in words; empty for none.
    static QString Waiting(const SenderStatus &status);

    std::unique_ptr<Sender> sender_;
    QString problem_;
    QString server_;
    Options options_;
    SenderStatus last_;
    bool failingSaid_ = false;
    std::shared_ptr<bool> alive_;
    std::vector<Connection> connections_;
};
