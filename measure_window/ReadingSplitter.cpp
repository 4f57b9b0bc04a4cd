/*
 * Scans each packet once, cutting after each CR, LF or CR LF so every reading keeps its own line
 * end; any text after the last line end becomes a final reading.
 */
#include "ReadingSplitter.h"

#include <string>

namespace {
bool OnlyLineEnds(const std::string &piece) { return piece.find_first_not_of("\r\n") == std::string::npos; }
}  // namespace

std::vector<AnsiString> ReadingSplitter::Split(const AnsiString &packet) {
    const std::string &text = packet.str();
    std::vector<AnsiString> readings;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        // A CR directly followed by LF is one line end, so "12\r\n" stays one piece rather than
        // "12\r" plus a dropped "\n".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        const std::string piece = text.substr(start, i + 1 - start);
        if (!OnlyLineEnds(piece)) readings.emplace_back(piece);
        start = i + 1;
    }
    if (start < text.size()) readings.emplace_back(text.substr(start));
    return readings;
}
