#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "Failure.h"
#include "Tolerance.h"

// What the station keeps in $XDG_CONFIG_HOME/roundness/roundness.conf, as
// "key=value" lines read as written (SettingsText). A file that cannot be
// read or is over 1 MB, or a value that makes no sense, gives the default and
// a problem in words naming the key; the program never stops for it.
class StationSettings {
public:
    static QString DefaultFile();
    static QString DefaultRecordsFolder();

    // Reads the file; a missing file is no problem.
    static StationSettings Load(const QString &file);
    // Each writes its keys into the file, replaced as a whole; a failure says
    // why when the file could not be written, and the old file stays.
    Failure SaveTolerance() const;
    // The tolerance and the size limits (size_min, size_max).
    Failure SaveLimits() const;
    Failure SavePort() const;
    Failure SaveStationUuid() const;

    QString file;
    Tolerance tolerance;
    // Smallest and largest diameter in 0.0001 mm steps (keys size_min, size_max).
    std::optional<long long> sizeMinSteps, sizeMaxSteps;
    bool autoNext = false;
    bool strict = false;
    bool reportEveryPart = false;  // key "report": a PDF for every complete part
    QString recordsFolder;
    // The stable name of the port last chosen; empty: the stored COM2.
    QString port;
    // Key sign_in: "required" asks for an operator at start and after each
    // sign-out; "optional" (the default) does not. Parts are recorded either way.
    bool signInRequired = false;
    // The factory's database: a libpq connection string or URI (checked by
    // DatabaseLink), and the station's name there (empty: the host name).
    QString database;
    QString stationName;
    // The station's UUID on the server (key station_uuid), kept beside the
    // records folder's station-uuid: written by the station, never asked.
    QString stationUuid;
    QStringList problems;

private:
    Failure Save(const QString &key, const QString &value) const;
};
