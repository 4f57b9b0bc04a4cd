#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "StationSettings.h"
#include "TForm1.h"
#include "Tolerance.h"

// What one run works with, resolved once from the command line and the
// settings file: an option overrides its setting for this run and is not
// saved. The window gets its part before it is made, the station the rest.
struct Configuration {
    // What the command line gave.
    struct Given {
        std::string port;                          // --port DEVICE, or the simulated gauge
        bool strict = false;                       // --strict
        bool autoNext = false;                     // --auto-next
        std::optional<std::string> recordsFolder;  // --records DIR
        bool noRecords = false;                    // --no-records
        std::optional<std::string> tolerance;      // --tolerance MM ("" for none)
    };

    static Configuration Resolve(const QString &settingsFile, const Given &given);

    TForm1::Options window;    // the port, strict readings, auto next
    StationSettings settings;  // as read: what the station saves goes back there
    Tolerance tolerance;
    std::optional<QString> recordsFolder;  // none: no records kept
    bool reportEveryPart = false;
    // Settings and options that could not be followed, in words.
    QStringList problems;
};
