#include "StudyRecords.h"

#include <algorithm>
#include <charconv>

long StudyRecords::NextNumber(const std::filesystem::path &records) {
    long largest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(records / "studies", ec), last; !ec && it != last; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        constexpr std::string_view prefix = "study-", suffix = ".csv";
        if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        long n = 0;
        const char *begin = name.data() + prefix.size(), *end = name.data() + name.size() - suffix.size();
        const auto [at, error] = std::from_chars(begin, end, n);
        if (error == std::errc() && at == end) largest = std::max(largest, n);
    }
    return largest + 1;
}

StudyRecords::StudyRecords(const std::filesystem::path &records, long study)
    : study_(study), file_(records / "studies", "study-" + std::to_string(study), StudyFile::Header()) {}

Failure StudyRecords::Setup(const StudyFile::Setup &setup) {
    StudyFile::Setup numbered = setup;
    numbered.study = study_;
    if (Failure why = file_.Check()) return why;
    return file_.Append(StudyFile::SetupLine(numbered));
}

Failure StudyRecords::Trial(const std::string &time, const std::string &part, const std::string &op, int trial,
                            const std::vector<int> &digits) {
    return file_.Append(StudyFile::TrialLine(study_, time, part, op, trial, digits));
}

Failure StudyRecords::Discard(const std::string &time, const std::string &part, const std::string &op, int trial) {
    return file_.Append(StudyFile::DiscardLine(study_, time, part, op, trial));
}
