#pragma once

#include <cstddef>
#include <string_view>

// Where the gauge's bytes may be cut into packets without cutting a reading.
// A reading ends at its line end; the text after the last line end of a
// packet is the head of the next reading while it has no point yet, or fewer
// than four characters after its first point ("14.92"), and is short. Such a
// head is not a reading yet: its rest is still on the way.
class ReadingHead {
public:
    // Longer text without a line end is no reading the gauge is still sending.
    static constexpr std::size_t kMaxLength = 16;

    // The offset just after the last line end (CR or LF); 0 when there is none.
    static std::size_t AfterLastLineEnd(std::string_view text);
    // True when text, which holds no line end, is the head of a reading.
    static bool Is(std::string_view text);
    // True when next, the bytes that came after the head, begins a reading of
    // its own: joined, the head's line would hold a second reading's point
    // before its line end ("14.92" then "14.9260"). The head is then no part
    // of what came, and is an incomplete reading.
    static bool StartsAnother(std::string_view head, std::string_view next);
};
