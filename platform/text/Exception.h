#pragma once

#include <exception>

#include "AnsiString.h"

// Every error of the program's own carries a fixed English message.
class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : message_(std::move(message)) {}
    const AnsiString &Message() const { return message_; }
    const char *what() const noexcept override { return message_.c_str(); }

private:
    AnsiString message_;
};
