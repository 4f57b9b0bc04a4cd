#pragma once

#include <exception>
#include <functional>

#include "AnsiString.h"

// Where an exception that escapes an event handler goes. The application
// installs its error display here, as it installs the main-thread dispatcher;
// until then the message goes to standard error. Main thread only.
class ExceptionReporter {
public:
    using Reporter = std::function<void(const std::exception &)>;

    // An empty reporter puts standard error back.
    static void Install(Reporter reporter);
    // Runs a handler; what it throws is reported, never passed on. what names
    // the handler for an exception that is no std::exception.
    static void Run(const std::function<void()> &handler, const AnsiString &what);
};
