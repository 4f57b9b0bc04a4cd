#include "Configuration.h"

#include <QCoreApplication>

#include "FailureWords.h"
#include "GaugeFacts.h"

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
    // The size limits: an option over its setting, the smallest not above the largest.
    std::optional<long long> sizeMin = c.settings.sizeMinSteps, sizeMax = c.settings.sizeMaxSteps;
    for (const auto &[option, steps] : {std::pair{&given.sizeMin, &sizeMin}, std::pair{&given.sizeMax, &sizeMax}})
        if (*option && Limits::ReadSize(**option, *steps) != Limits::Problem::None)
            c.problems << QCoreApplication::translate(
                              "Configuration",
                              "Size limit ignored: '%1' is no diameter in 0.0001 mm steps within 14.9000…14.9999 mm")
                              .arg(QString::fromStdString(**option));
    if (!c.limits.Set(c.tolerance, sizeMin, sizeMax)) {
        c.problems << QCoreApplication::translate(
                          "Configuration",
                          "Size limits ignored: the smallest diameter %1 mm is above the largest %2 mm")
                          .arg(QString::fromStdString(Gauge::Fixed(*sizeMin, Gauge::kStepDecimals)),
                               QString::fromStdString(Gauge::Fixed(*sizeMax, Gauge::kStepDecimals)));
        c.limits.Set(c.tolerance, std::nullopt, std::nullopt);
    }
    if (!given.noRecords)
        c.recordsFolder = given.recordsFolder ? QString::fromStdString(*given.recordsFolder) : c.settings.recordsFolder;
    c.reportEveryPart = c.settings.reportEveryPart;
    return c;
}
