/*
 * Builds study part IDs by joining study, part, operator and trial with '/', and recognizes them
 * by their beginning alone.
 */
#include "StudyMark.h"

std::string StudyMark::For(long study, const std::string &part, const std::string &op, int trial) {
    return "study-" + std::to_string(study) + "/" + part + "/" + op + "/" + std::to_string(trial);
}

bool StudyMark::Is(std::string_view id) {
    constexpr std::string_view prefix = "study-";
    if (!id.starts_with(prefix)) return false;
    std::size_t at = prefix.size();
    while (at < id.size() && id[at] >= '0' && id[at] <= '9') ++at;
    // "study-12/…" passes, while "study-/x" (no digit) and "study-12" (no slash) fail.
    return at > prefix.size() && at < id.size() && id[at] == '/';
}
