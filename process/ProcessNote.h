#pragma once

#include <functional>
#include <string>
#include <vector>

// lupdate reads the texts marked with this macro; without Qt it is the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// A remark on a figure that cannot be given, or on how it was found: an
// English text with %1, %2 ... for its arguments, so a window or the command
// line can say it in the user's language and a script gets it in English.
struct ProcessNote {
    const char *text = "";  // marked with QT_TRANSLATE_NOOP("ProcessNote", ...)
    std::vector<std::string> args;

    // The text (as given, or translated) with its arguments put in.
    std::string Say(const std::function<std::string(const char *)> &translate = nullptr) const;
};
