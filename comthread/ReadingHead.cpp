/*
 * Decides where the gauge's bytes may be cut into packets by finding the last line end, whether
 * the text after it is still an unfinished reading, and whether the next bytes begin a new
 * reading.
 */
#include "ReadingHead.h"

#include <algorithm>

std::size_t ReadingHead::AfterLastLineEnd(std::string_view text) {
    const std::size_t last = text.find_last_of("\r\n");
    return last == std::string_view::npos ? 0 : last + 1;
}

bool ReadingHead::Is(std::string_view text) {
    if (text.empty() || text.size() > kMaxLength) return false;
    const std::size_t point = text.find('.');
    // The window decodes the three digits after the first one past the point.
    return point == std::string_view::npos || text.size() - point - 1 < 4;
}

bool ReadingHead::StartsAnother(std::string_view head, std::string_view next) {
    if (!Is(head)) return false;
    const std::string_view line = next.substr(0, next.find_first_of("\r\n"));
    const auto points = std::count(line.begin(), line.end(), '.');
    // A head "14.92" followed by "60\r\n" continues, since that line has no point; followed by
    // "14.9260\r\n" it does not, because 1 point plus the head's 1 makes 2.
    return points > 0 && points + std::count(head.begin(), head.end(), '.') > 1;
}
