#pragma once

#include "Exception.h"

// Raised by Synchronize when the main thread waits for the worker in WaitFor:
// the hand-over was refused or withdrawn and the call did not run. Callers
// tell it from other errors by its type.
class ESyncRefused : public Exception {
public:
    ESyncRefused() : Exception("Synchronize called when main VCL thread in a WaitFor call") {}
};
