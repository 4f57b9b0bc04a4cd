#include "StationSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "FailureWords.h"
#include "SettingsText.h"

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
    // Read no more than a settings file can hold, however large it has grown.
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        settings.problems << Tr("Settings not read: %1 is not a readable file").arg(path);
        return settings;
    }
    const QByteArray bytes = in.read(SettingsText::kMaxBytes + 1);
    if (bytes.size() > SettingsText::kMaxBytes) {
        settings.problems << Tr("Settings not read: %1 is larger than 1 MB").arg(path);
        return settings;
    }
    const SettingsText ini(QString::fromUtf8(bytes));

    if (const auto tolerance = ini.Value("tolerance")) {
        Failure why;
        Tolerance parsed;
        if (Tolerance::Parse(tolerance->toStdString(), parsed, why)) settings.tolerance = parsed;
        else settings.problems << Tr("Setting tolerance ignored: %1; no tolerance used").arg(FailureWords::Text(why));
    }
    auto flag = [&](const char *key, bool &out) {
        const auto text = ini.Value(key);
        if (!text) return;
        const QString value = text->toLower();
        if (value == "true" || value == "1" || value == "yes") out = true;
        else if (value != "false" && value != "0" && value != "no")
            settings.problems << Tr("Setting %1 ignored: '%2' is neither true nor false; false used").arg(key, *text);
    };
    flag("auto_next", settings.autoNext);
    flag("strict", settings.strict);
    flag("report", settings.reportEveryPart);
    if (const auto folder = ini.Value("records_folder")) {
        if (QDir::isAbsolutePath(*folder)) settings.recordsFolder = QDir::cleanPath(*folder);
        else
            settings.problems << Tr("Setting records_folder ignored: '%1' is not an absolute path; %2 used")
                                     .arg(*folder, settings.recordsFolder);
    }
    if (const auto port = ini.Value("port")) {
        if (QDir::isAbsolutePath(*port)) settings.port = *port;
        else if (!port->isEmpty())
            settings.problems
                << Tr("Setting port ignored: '%1' is not an absolute path; the stored port used").arg(*port);
    }
    return settings;
}

bool StationSettings::SaveTolerance(QString &error) const {
    return Save("tolerance", QString::fromStdString(tolerance.Text()), error);
}

bool StationSettings::SavePort(QString &error) const { return Save("port", port, error); }

bool StationSettings::Save(const QString &key, const QString &value, QString &error) const {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QString text;
    if (QFileInfo(file).size() <= SettingsText::kMaxBytes) {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly)) text = QString::fromUtf8(in.readAll());
    } else {
        error = Tr("Settings not saved: %1 is larger than 1 MB").arg(file);
        return false;
    }
    SettingsText ini(text);
    ini.Set(key, value);
    // Written whole or not at all: a full disk leaves the old settings.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(ini.Text().toUtf8()) < 0 || !out.commit()) {
        error = Tr("Settings not saved: %1 cannot be written").arg(file);
        return false;
    }
    return true;
}
