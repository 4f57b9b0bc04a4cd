#pragma once

#include <cstdint>
#include <functional>

#include "AnsiString.h"
#include "TObject.h"

namespace ComThread {

// Called on the main thread with the reader as Sender and the packet text.
using TPacketEvent = std::function<void(TObject *Sender, AnsiString &buffer)>;

// Ordinals go to the port's line settings unchanged.
enum TParity : std::uint8_t { none = 0, odd = 1, even = 2, mark = 3, space = 4 };
enum TStopBits : std::uint8_t { s1 = 0, s1_5 = 1, s2 = 2 };

}  // namespace ComThread
