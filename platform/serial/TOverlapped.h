#pragma once

#include <memory>

#include "TWakeEvent.h"

// The record one direction of port traffic is waited on through.
struct TOverlapped {
    std::unique_ptr<TWakeEvent> hEvent;
};
