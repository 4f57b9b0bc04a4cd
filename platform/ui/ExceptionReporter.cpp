/*
 * Runs event handlers inside a catch-all and routes whatever they throw to the installed reporter,
 * or to standard error while none is installed.
 */
#include "ExceptionReporter.h"

#include <iostream>

#include "Exception.h"

namespace {
ExceptionReporter::Reporter &Installed() {
    static ExceptionReporter::Reporter reporter;
    return reporter;
}

void Report(const std::exception &e) {
    if (Installed()) Installed()(e);
    else std::cerr << e.what() << std::endl;
}
}  // namespace

void ExceptionReporter::Install(Reporter reporter) { Installed() = std::move(reporter); }

void ExceptionReporter::Run(const std::function<void()> &handler, const AnsiString &what) {
    try {
        handler();
    } catch (const std::exception &e) {
        Report(e);
    } catch (...) {
        // A non-std exception is wrapped, so reporters only ever receive a std::exception.
        Report(Exception("Unknown error in " + what));
    }
}
