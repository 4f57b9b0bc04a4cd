#pragma once

#include <bitset>

// Tells a garbled line from a stray bad reading. A gauge at another speed or
// framing sends noise, and a little of that noise still decodes as readings,
// so the line counts as garbled when 5 readings in a row are rejected, or 10
// of the last 20.
class GarbledLineWatch {
public:
    static constexpr int RunLimit = 5;
    static constexpr int Window = 20;
    static constexpr int WindowLimit = 10;

    // Notes one reading; true while the line looks garbled.
    bool Note(bool rejected);
    bool Garbled() const;

private:
    std::bitset<Window> last_;  // bit 0: the latest reading; set when rejected
    int run_ = 0;               // rejected in a row
};
