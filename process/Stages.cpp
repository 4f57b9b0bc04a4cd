#include "Stages.h"

#include <algorithm>

#include "CsvFile.h"
#include "RecordKinds.h"
#include "RecordReader.h"

const char *Stages::Header() {
    static const std::string header = RecordKinds::Stages().Header();
    return header.c_str();
}

Stages Stages::Load(const std::filesystem::path &folder, long firstPart, std::vector<Failure> *problems) {
    Stages stages;
    stages.stages_.push_back({1, std::max(1L, firstPart), "", ""});
    // As CsvFile writes them: stages.csv, or stages-2.csv ... past a file
    // with another header; of two rows of one stage, the later.
    RecordReader::Scan(
        RecordKinds::Stages(), folder,
        [&](const RecordReader::Row &row) {
            Stage stage{std::stoi(row("stage")), std::stol(row("first_part")), row("started"), row("reason")};
            auto same = std::find_if(stages.stages_.begin(), stages.stages_.end(),
                                     [&](const Stage &s) { return s.number == stage.number; });
            if (same != stages.stages_.end()) *same = stage;
            else stages.stages_.push_back(stage);
        },
        problems);
    std::stable_sort(stages.stages_.begin(), stages.stages_.end(),
                     [](const Stage &a, const Stage &b) { return a.number < b.number; });
    return stages;
}

Failure Stages::Add(const std::filesystem::path &folder, const Stage &stage, Failure *notice) {
    const RecordKind &kind = RecordKinds::Stages();
    CsvFile file(folder, std::string(kind.Base()), Header());
    std::vector<std::string> values(kind.Columns().size());
    values[kind.At("stage")] = std::to_string(stage.number);
    values[kind.At("first_part")] = std::to_string(stage.firstPart);
    values[kind.At("started")] = stage.started;
    values[kind.At("reason")] = stage.reason;
    const Failure failed = file.Append(kind.Line(values));
    if (notice) *notice = file.Notice();
    return failed;
}
const Stages::Stage *Stages::Find(int number) const {
    for (const Stage &s : stages_)
        if (s.number == number) return &s;
    return nullptr;
}

const Stages::Stage &Stages::Of(long part) const {
    // The last stage begun at or before the part; a later stage that begins
    // no later than an earlier one leaves that one empty.
    const Stage *found = &stages_.front();
    for (const Stage &s : stages_)
        if (s.firstPart <= part) found = &s;
    return *found;
}

long Stages::EndOf(const Stage &stage) const {
    for (const Stage &s : stages_)
        if (s.number > stage.number) return s.firstPart;
    return -1;
}
