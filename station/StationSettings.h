#pragma once

#include <QString>
#include <QStringList>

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
    // Writes the tolerance; false with a reason in words when it cannot.
    bool SaveTolerance(QString &error) const;
    // Writes the port; false with a reason in words when it cannot.
    bool SavePort(QString &error) const;

    QString file;
    Tolerance tolerance;
    bool autoNext = false;
    bool strict = false;
    bool reportEveryPart = false;  // key "report": a PDF for every complete part
    QString recordsFolder;
    // The stable name of the port last chosen; empty: the stored COM2.
    QString port;
    QStringList problems;

private:
    bool Save(const QString &key, const QString &value, QString &error) const;
};
