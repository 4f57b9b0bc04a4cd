#include "Configuration.h"

#include <QCoreApplication>

#include "FailureWords.h"

Configuration Configuration::Resolve(const QString &settingsFile, const Given &given) {
    Configuration c;
    c.settings = StationSettings::Load(settingsFile);
    c.problems = c.settings.problems;
    // The port chosen in the window last time, unless the command line names one.
    c.window.portDevice = given.port.empty() ? c.settings.port.toStdString() : given.port;
    c.window.strict = given.strict || c.settings.strict;
    c.window.autoNext = given.autoNext || c.settings.autoNext;
    c.tolerance = c.settings.tolerance;
    if (given.tolerance) {
        Failure why;
        if (!Tolerance::Parse(*given.tolerance, c.tolerance, why))
            c.problems
                << QCoreApplication::translate("Configuration", "Tolerance ignored: %1").arg(FailureWords::Text(why));
    }
    if (!given.noRecords)
        c.recordsFolder = given.recordsFolder ? QString::fromStdString(*given.recordsFolder) : c.settings.recordsFolder;
    c.reportEveryPart = c.settings.reportEveryPart;
    return c;
}
