#pragma once

#include <ostream>
#include <string>

#include "FailureText.h"

// A failure in a test's check or message: its English words, as files
// others read say it.
inline std::string Words(const Failure &failure) { return FailureText::Of(failure).Say(); }

inline std::ostream &operator<<(std::ostream &out, const Failure &failure) { return out << Words(failure); }
