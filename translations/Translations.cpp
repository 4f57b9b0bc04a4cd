/*
 * Installs the program's and Qt's translations for a locale into the running application, tagging
 * each translator by object name so that a later Install call can find, remove and delete them
 * first. Text instead loads a short-lived translator on each call and needs no application.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// Marks the translators this class installed, so a second call can take them out.
constexpr const char *kInstalled = "roundness-translation";

// An English or C locale (LC_ALL, LC_MESSAGES, LANG) shows the source texts,
// whatever LANGUAGE lists.
bool English(const QLocale &locale) { return locale.language() == QLocale::C || locale.language() == QLocale::English; }

bool Add(const QLocale &locale, const QString &name, const QString &folder) {
    // Parented to the application, so it is deleted along with it if it is never removed.
    auto *translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(QLatin1String(kInstalled));
    // Loads NAME, an underscore and a language of LOCALE from FOLDER, such as roundness_de.qm for
    // German; a failed load or install deletes the translator.
    if (!translator->load(locale, name, QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
}  // namespace

bool Translations::Install(const QLocale &locale) {
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) return false;
    const auto installed =
        application->findChildren<QTranslator *>(QLatin1String(kInstalled), Qt::FindDirectChildrenOnly);
    for (QTranslator *old : installed) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    // The earlier translators are already gone at this point, so switching to English brings back
    // the source texts.
    if (English(locale)) return false;
    const bool own = Add(locale, QStringLiteral("roundness"), QStringLiteral(":/i18n"));
    // Qt's own translation is optional; its result does not affect the return value.
    Add(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return own;
}

QString Translations::Text(const char *context, const char *source, const QLocale &locale) {
    QTranslator translator;
    if (!English(locale) &&
        translator.load(locale, QStringLiteral("roundness"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        const QString text = translator.translate(context, source);
        // An empty translation means there is no entry, so the source text is used.
        if (!text.isEmpty()) return text;
    }
    return QString::fromUtf8(source);
}
