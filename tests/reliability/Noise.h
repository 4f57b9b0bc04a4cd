#pragma once

#include <cstddef>
#include <random>
#include <string>

// Line noise that no packet of can pass for a reading: random bytes without
// digits, points or hexadecimal prefixes, zero bytes and 0x80-0xFF included.
inline std::string Noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string noise(size, '\0');
    for (char &c : noise) {
        unsigned char b;
        do b = static_cast<unsigned char>(random());
        while ((b >= '0' && b <= '9') || b == '.' || b == '$' || b == 'x' || b == 'X');
        c = static_cast<char>(b);
    }
    return noise;
}

// Sanitizer runtimes hold freed memory back (a quarantine) and add shadow
// memory, so peak memory says nothing about the program under them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPeakMemoryIsTheProgramsOwn = false;
#else
constexpr bool kPeakMemoryIsTheProgramsOwn = true;
#endif
