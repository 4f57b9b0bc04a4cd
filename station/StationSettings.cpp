/*
 * Reads the station's settings file into a StationSettings and writes single keys back to it. Load
 * starts from defaults and refuses unreadable or oversized files. It then parses each known key
 * from a SettingsText, and any value it rejects keeps its default and adds a sentence to problems
 * instead of stopping. Each Save… method goes through Save, which rereads the current file, sets
 * one key in it and writes the whole text back with QSaveFile.
 */
#include "StationSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "FailureWords.h"
#include "GaugeFacts.h"
#include "Limits.h"
#include "VerdictTexts.h"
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
    // recordsFolder gets its default before the file is looked at, so every early return still
    // leaves a folder to use.
    settings.recordsFolder = DefaultRecordsFolder();
    const QFileInfo info(path);
    // A missing file gives the defaults and no problem.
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
    // Reading one byte past the limit tells an oversized file apart from one exactly at the limit,
    // without loading the rest of it.
    const QByteArray bytes = in.read(SettingsText::kMaxBytes + 1);
    if (bytes.size() > SettingsText::kMaxBytes) {
        settings.problems << Tr("Settings not read: %1 is larger than 1 MB").arg(path);
        return settings;
    }
    const SettingsText ini(QString::fromUtf8(bytes));

    if (const auto tolerance = ini.Value("tolerance")) {
        Failure why;
        Tolerance parsed;
        // On a parse failure the tolerance keeps its default-constructed value.
        if (Tolerance::Parse(tolerance->toStdString(), parsed, why)) settings.tolerance = parsed;
        else settings.problems << Tr("Setting tolerance ignored: %1; no tolerance used").arg(FailureWords::Text(why));
    }
    // Both size keys share one parse; comparing the pointer with &settings.sizeMinSteps picks
    // which field the refusal names.
    for (const auto &[key, steps] :
         {std::pair{"size_min", &settings.sizeMinSteps}, std::pair{"size_max", &settings.sizeMaxSteps}}) {
        const auto text = ini.Value(key);
        if (!text) continue;
        Limits::Refusal refusal;
        refusal.field = steps == &settings.sizeMinSteps ? Limits::Field::SizeMin : Limits::Field::SizeMax;
        refusal.text = text->trimmed().toStdString();
        refusal.problem = Limits::ReadSize(refusal.text, *steps);
        if (refusal.problem != Limits::Problem::None)
            settings.problems << Tr("Setting %1 ignored: %2").arg(key, VerdictTexts::Why(refusal));
    }
    // Each limit can be valid alone while the pair contradicts itself, for example size_min
    // 20.0000 and size_max 19.9990; then both limits are dropped, not just one.
    if (settings.sizeMinSteps && settings.sizeMaxSteps && *settings.sizeMinSteps > *settings.sizeMaxSteps) {
        settings.problems << Tr("Settings size_min and size_max ignored: the smallest diameter is above the largest");
        settings.sizeMinSteps.reset();
        settings.sizeMaxSteps.reset();
    }
    // The match ignores case: "TRUE", "Yes" and "1" set the flag; the false spellings leave it;
    // anything else is reported and leaves the flag as it was, false at this point.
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
        // cleanPath normalises the path, so "/data//roundness/" becomes "/data/roundness".
        if (QDir::isAbsolutePath(*folder)) settings.recordsFolder = QDir::cleanPath(*folder);
        else
            settings.problems << Tr("Setting records_folder ignored: '%1' is not an absolute path; %2 used")
                                     .arg(*folder, settings.recordsFolder);
    }
    if (const auto port = ini.Value("port")) {
        // An empty value is no problem and leaves port empty, as a refused relative path does.
        if (QDir::isAbsolutePath(*port)) settings.port = *port;
        else if (!port->isEmpty())
            settings.problems
                << Tr("Setting port ignored: '%1' is not an absolute path; the stored port used").arg(*port);
    }
    if (const auto signIn = ini.Value("sign_in")) {
        // The value is trimmed and lower-cased, so "Required" counts; an empty value means
        // optional without a problem.
        const QString value = signIn->trimmed().toLower();
        if (value == "required") settings.signInRequired = true;
        else if (value != "optional" && !value.isEmpty())
            settings.problems
                << Tr("Setting sign_in ignored: '%1' is neither required nor optional; optional used").arg(*signIn);
    }
    // Keys absent from the file give empty strings; only station_uuid is trimmed.
    settings.database = ini.Value("database").value_or(QString());
    settings.stationName = ini.Value("station").value_or(QString());
    settings.stationUuid = ini.Value("station_uuid").value_or(QString()).trimmed();
    return settings;
}

Failure StationSettings::SaveTolerance() const { return Save("tolerance", QString::fromStdString(tolerance.Text())); }

Failure StationSettings::SaveLimits() const {
    const auto text = [](const std::optional<long long> &steps) {
        // An unset limit is saved as an empty value, and a set one as a fixed decimal with
        // Gauge::kStepDecimals places.
        return steps ? QString::fromStdString(Gauge::Fixed(*steps, Gauge::kStepDecimals)) : QString();
    };
    // Keys are written one at a time in this order; a failure stops the rest, but keys already
    // written stay written.
    if (Failure failed = SaveTolerance()) return failed;
    if (Failure failed = Save("size_min", text(sizeMinSteps))) return failed;
    return Save("size_max", text(sizeMaxSteps));
}

Failure StationSettings::SavePort() const { return Save("port", port); }

Failure StationSettings::SaveStationUuid() const { return Save("station_uuid", stationUuid); }

Failure StationSettings::Save(const QString &key, const QString &value) const {
    // The config folder is created on the first save.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QString text;
    // The same size limit as Load applies, checked before anything is read.
    if (QFileInfo(file).size() > SettingsText::kMaxBytes)
        return Failure(Failure::Code::SettingsTooLarge, {file.toStdString()});
    QFile in(file);
    // A file that cannot be opened for reading counts as empty, so the first save creates it
    // holding just this key.
    if (in.open(QIODevice::ReadOnly)) text = QString::fromUtf8(in.readAll());
    SettingsText ini(text);
    ini.Set(key, value);
    // Written whole or not at all: a full disk leaves the old settings.
    QSaveFile out(file);
    // commit() replaces the file only when open and write succeeded; the error text comes from the
    // QSaveFile.
    if (!out.open(QIODevice::WriteOnly) || out.write(ini.Text().toUtf8()) < 0 || !out.commit())
        return Failure(Failure::Code::FileFailed, {file.toStdString(), out.errorString().toStdString()});
    return {};
}
