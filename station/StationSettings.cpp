#include "StationSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "FailureWords.h"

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
    Failure why;
    if (!Tolerance::Parse(tolerance.toStdString(), settings.tolerance, why))
        settings.problems << Tr("Setting tolerance ignored: %1").arg(FailureWords::Text(why));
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
