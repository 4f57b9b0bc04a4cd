#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "Limits.h"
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
        std::optional<std::string> sizeMin;        // --size-min MM ("" for none)
        std::optional<std::string> sizeMax;        // --size-max MM
        std::optional<std::string> operatorId;     // --operator ID
    };

    // A value the station works with, as this run starts, and where it came
    // from: compared with the last one the change log holds.
    struct StartValue {
        std::string what;  // as changes.csv names it: tolerance, size_min ...
        std::string value;
        std::string reason;      // English, for the change log
        std::string unset = {};  // what it is when never logged: no change to log
    };

    static Configuration Resolve(const QString &settingsFile, const Given &given);

    TForm1::Options window;    // the port, strict readings, auto next
    StationSettings settings;  // as read: what the station saves goes back there
    Tolerance tolerance;
    Limits limits;                         // the tolerance and the size limits
    std::optional<QString> recordsFolder;  // none: no records kept
    bool reportEveryPart = false;
    // The operator signed in from the start (--operator); none: nobody.
    std::optional<QString> operatorId;
    std::vector<StartValue> startValues;
    // Settings and options that could not be followed, in words.
    QStringList problems;
};
