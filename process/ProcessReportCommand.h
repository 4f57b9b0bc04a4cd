#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

// `roundness --process-report`: the figures of a stage (the last one unless
// `stage` names another) of a records folder, as words or as one JSON object,
// without a port or a window. Returns the exit status: 0, or 1 with the
// reason on `err` (no such folder or stage).
//
// `translate(context, text)` says a text in the user's language; without it
// the words are English. The JSON is always English.
using ProcessTranslate = std::function<std::string(const char *context, const char *text)>;

int ProcessReportCommand(const std::filesystem::path &folder, std::optional<int> stage, bool json, std::ostream &out,
                         std::ostream &err, const ProcessTranslate &translate = nullptr);
