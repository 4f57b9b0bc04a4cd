/*
 * Resolves what one run works with: it loads the settings file, then lets each command-line option
 * override its setting for this run. An option that cannot be followed adds a translated line to
 * problems: a bad tolerance or operator, a bad size limit, or a smallest size above the largest.
 * When the size limits cross, both are dropped. The values the run starts with, each with where it
 * came from, go to startValues for the change log.
 */
#include "Configuration.h"

#include <QCoreApplication>

#include "FailureWords.h"
#include "GaugeFacts.h"
#include "PartIdRule.h"

Configuration Configuration::Resolve(const QString &settingsFile, const Given &given) {
    Configuration c;
    c.settings = StationSettings::Load(settingsFile);
    c.problems = c.settings.problems;
    // The port chosen in the window last time, unless the command line names one.
    c.window.portDevice = given.port.empty() ? c.settings.port.toStdString() : given.port;
    // Either source turns these on; an option cannot turn off a setting.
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
    // Pairs each option with its limit so one body handles both --size-min and --size-max.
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
        // Both size limits are dropped while the tolerance is kept.
        c.limits.Set(c.tolerance, std::nullopt, std::nullopt);
    }
    // --no-records leaves recordsFolder empty whatever the option or setting says.
    if (!given.noRecords)
        c.recordsFolder = given.recordsFolder ? QString::fromStdString(*given.recordsFolder) : c.settings.recordsFolder;
    c.reportEveryPart = c.settings.reportEveryPart;
    if (given.operatorId) {
        QString why;
        const QString id =
            PartIdRule::Checked(QString::fromStdString(*given.operatorId), why, PartIdRule::Of::Operator);
        // The ID is kept only when the check gave no reason and the result is not empty. An empty
        // result gets its own words.
        if (why.isEmpty() && !id.isEmpty()) c.operatorId = id;
        else
            c.problems << QCoreApplication::translate("Configuration", "Operator ignored: %1")
                              .arg(why.isEmpty() ? QCoreApplication::translate("Configuration", "the ID is empty")
                                                 : why);
    }
    // What the change log compares with its last values: an option says so,
    // anything else came from the settings file (or its default).
    const auto from = [](bool option, const char *name) {
        // For example "--tolerance for this run".
        return option ? std::string("--") + name + " for this run" : std::string("settings file");
    };
    // Report has no option, so its reason is always "settings file", with "no" when it was never
    // logged.
    c.startValues = {
        {"tolerance", c.limits.Roundness().Text(), from(given.tolerance.has_value(), "tolerance")},
        {"size_min", c.limits.SizeMinText(), from(given.sizeMin.has_value(), "size-min")},
        {"size_max", c.limits.SizeMaxText(), from(given.sizeMax.has_value(), "size-max")},
        {"port", c.window.portDevice, from(!given.port.empty(), "port")},
        {"report", c.reportEveryPart ? "yes" : "no", from(false, ""), "no"},
    };
    // The folder is listed only when records are kept.
    if (c.recordsFolder)
        c.startValues.push_back(
            {"records_folder", c.recordsFolder->toStdString(), from(given.recordsFolder.has_value(), "records")});
    return c;
}
