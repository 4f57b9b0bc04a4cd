#pragma once

#include <QString>

#include "Failure.h"

// A failure put into words: in the user's language for the window, in
// English for files others read. The one place a Failure becomes a sentence.
class FailureWords {
public:
    static QString Text(const Failure &failure);
    static QString English(const Failure &failure);

private:
    static QString Words(const Failure &failure, bool translated);
};
