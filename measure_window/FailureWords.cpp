#include "FailureWords.h"

#include <QCoreApplication>
#include <QStringList>

#include "FailureText.h"

QString FailureWords::Words(const Failure &failure, bool translated) {
    const FailureText words = FailureText::Of(failure);
    // The server's own words ("%1" alone) are not ours to translate.
    const bool ours = translated && *words.text && std::string_view(words.text) != "%1";
    QString text = ours ? QCoreApplication::translate(words.context, words.text) : QString::fromUtf8(words.text);
    QStringList args;
    for (const std::string &arg : words.args) args << QString::fromStdString(arg);
    // One pass, so an argument that holds "%2" stays as it is.
    switch (args.size()) {
        case 0: return text;
        case 1: return text.arg(args[0]);
        case 2: return text.arg(args[0], args[1]);
        case 3: return text.arg(args[0], args[1], args[2]);
        default: return text.arg(args[0], args[1], args[2], args[3]);
    }
}

QString FailureWords::Text(const Failure &failure) { return Words(failure, true); }

QString FailureWords::English(const Failure &failure) { return Words(failure, false); }
