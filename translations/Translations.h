#pragma once

#include <QLocale>

// The program's texts and Qt's own (dialog buttons) in the user's language,
// installed into the running application. The program's translations are
// embedded in the binary under :/i18n; Qt's come from its translations folder.
class Translations {
public:
    // Replaces what an earlier call installed. For English or the C locale
    // nothing is installed and the English source texts show. Returns whether
    // the program's own translation was found for LOCALE.
    static bool Install(const QLocale &locale = QLocale());
    // The program's translation of SOURCE without an application, for what is
    // said while Qt itself starts; SOURCE when there is none.
    static QString Text(const char *context, const char *source, const QLocale &locale = QLocale());
};
