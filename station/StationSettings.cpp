#include "StationSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "GaugeFacts.h"
#include "Limits.h"
#include "VerdictTexts.h"

namespace {
QString Tr(const char *text) { return QCoreApplication::translate("StationSettings", text); }
}  // namespace

QString StationSettings::DefaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/roundness/roundness.conf";
}

QString StationSettings::DefaultRecordsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/roundness";
}

StationSettings StationSettings::Load(const QString &path) {
    StationSettings settings;
    settings.file = path;
    settings.recordsFolder = DefaultRecordsFolder();
    const QFileInfo info(path);
    if (!info.exists()) return settings;
    if (!info.isFile() || !info.isReadable()) {
        settings.problems << Tr("Settings not read: %1 is not a readable file").arg(path);
        return settings;
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        settings.problems << Tr("Settings not read: %1 is not an INI file").arg(path);
        return settings;
    }
    const QString tolerance = ini.value("tolerance").toString();
    std::string error;
    if (!Tolerance::Parse(tolerance.toStdString(), settings.tolerance, error))
        settings.problems << Tr("Setting tolerance ignored: %1").arg(QString::fromStdString(error));
    for (const auto &[key, steps] :
         {std::pair{"size_min", &settings.sizeMinSteps}, std::pair{"size_max", &settings.sizeMaxSteps}}) {
        Limits::Refusal refusal;
        refusal.field = steps == &settings.sizeMinSteps ? Limits::Field::SizeMin : Limits::Field::SizeMax;
        refusal.text = ini.value(key).toString().trimmed().toStdString();
        refusal.problem = Limits::ReadSize(refusal.text, *steps);
        if (refusal.problem != Limits::Problem::None)
            settings.problems << Tr("Setting %1 ignored: %2").arg(key, VerdictTexts::Why(refusal));
    }
    if (settings.sizeMinSteps && settings.sizeMaxSteps && *settings.sizeMinSteps > *settings.sizeMaxSteps) {
        settings.problems << Tr("Settings size_min and size_max ignored: the smallest diameter is above the largest");
        settings.sizeMinSteps.reset();
        settings.sizeMaxSteps.reset();
    }
    auto flag = [&](const char *key, bool &out) {
        const QString value = ini.value(key, "false").toString().trimmed().toLower();
        if (value == "true" || value == "1" || value == "yes") out = true;
        else if (value != "false" && value != "0" && value != "no")
            settings.problems << Tr("Setting %1 ignored: '%2' is neither true nor false").arg(key, value);
    };
    flag("auto_next", settings.autoNext);
    flag("strict", settings.strict);
    flag("report", settings.reportEveryPart);
    const QString folder = ini.value("records_folder").toString();
    if (!folder.isEmpty()) {
        if (QDir::isAbsolutePath(folder)) settings.recordsFolder = QDir::cleanPath(folder);
        else settings.problems << Tr("Setting records_folder ignored: '%1' is not an absolute path").arg(folder);
    }
    const QString port = ini.value("port").toString();
    if (!port.isEmpty()) {
        if (QDir::isAbsolutePath(port)) settings.port = port;
        else settings.problems << Tr("Setting port ignored: '%1' is not an absolute path").arg(port);
    }
    return settings;
}

bool StationSettings::SaveTolerance(QString &error) const {
    return Save("tolerance", QString::fromStdString(tolerance.Text()), error);
}

bool StationSettings::SaveLimits(QString &error) const {
    const auto text = [](const std::optional<long long> &steps) {
        return steps ? QString::fromStdString(Gauge::Fixed(*steps, Gauge::kStepDecimals)) : QString();
    };
    return SaveTolerance(error) && Save("size_min", text(sizeMinSteps), error) &&
           Save("size_max", text(sizeMaxSteps), error);
}

bool StationSettings::SavePort(QString &error) const { return Save("port", port, error); }

bool StationSettings::Save(const QString &key, const QString &value, QString &error) const {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(key, value);
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        error = Tr("Settings not saved: %1 cannot be written").arg(file);
        return false;
    }
    return true;
}
