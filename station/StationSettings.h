#pragma once

#include <QString>
#include <QStringList>

#include "Tolerance.h"

// What the station keeps in $XDG_CONFIG_HOME/roundness/roundness.conf (Qt's
// INI format). A file that cannot be read or a value that makes no sense
// gives the default and a problem in words; the program never stops for it.
class StationSettings {
public:
    static QString DefaultFile();
    static QString DefaultRecordsFolder();

    // Reads the file; a missing file is no problem.
    static StationSettings Load(const QString &file);
    // Writes the tolerance; false with a reason in words when it cannot.
    bool SaveTolerance(QString &error) const;

    QString file;
    Tolerance tolerance;
    bool autoNext = false;
    bool strict = false;
    QString recordsFolder;
    QStringList problems;
};
