#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Failure.h"

// lupdate reads the texts marked with this macro; without Qt it is the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// The words of a failure: a text with %1, %2 ... marked for translation
// under its context, and the arguments that fill it. The window says it
// through Qt (FailureWords), the commands without a window through the
// translation they are given; files others read keep the English.
struct FailureText {
    using Translate = std::function<std::string(const char *context, const char *text)>;

    const char *context = "FailureWords";
    const char *text = "";
    std::vector<std::string> args;

    static FailureText Of(const Failure &failure);
    // The text, translated when `translate` is given, with its arguments put
    // in at one pass (an argument holding "%2" stays as it is).
    std::string Say(const Translate &translate = nullptr) const;
    // A text's %1 … %9 filled with `args` at one pass; a number with no
    // argument stays as it is. ProcessNote says its remarks with it too.
    static std::string Fill(const std::string &pattern, const std::vector<std::string> &args);
};
