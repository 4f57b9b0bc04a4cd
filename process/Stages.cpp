#include "Stages.h"

#include <algorithm>

#include "CsvFile.h"
#include "CsvReader.h"
#include "LocalTime.h"
#include "SafeFile.h"

namespace {

bool ParseNumber(std::string_view text, long &out) {
    if (text.empty() || text.size() > 12) return false;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}

}  // namespace

const char *Stages::Header() { return "stage,first_part,started,reason"; }

Stages Stages::Load(const std::filesystem::path &folder, long firstPart, std::vector<std::string> *problems) {
    Stages stages;
    stages.stages_.push_back({1, std::max(1L, firstPart), "", ""});
    // As CsvFile writes them: stages.csv, or stages-2.csv ... past a file with another header.
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? "stages.csv" : "stages-" + std::to_string(n) + ".csv";
        // A FIFO, a link or a directory at the name is left alone (CsvFile
        // wrote the stages past it); reading it could block or read another file.
        std::string text;
        bool missing = false;
        const Failure failed = SafeFile::Read(folder / name, text, &missing);
        if (missing) break;
        if (failed.code == Failure::Code::FileNotRegular) {
            if (problems) problems->push_back(name + ": not a regular file, left alone");
            continue;
        }
        // A folder that cannot be read has no stages to give.
        if (failed) break;
        CsvReader reader(text);
        CsvReader::Record record;
        if (text.compare(0, std::string(Header()).size() + 1, std::string(Header()) + "\n") != 0) continue;
        if (!reader.Next(record)) continue;
        while (reader.Next(record)) {
            long number = 0, first = 0;
            if (!record.complete || record.fields.size() != 4 || !ParseNumber(record.fields[0], number) ||
                !ParseNumber(record.fields[1], first) || number < 1) {
                if (problems) problems->push_back(name + ":" + std::to_string(record.line));
                continue;
            }
            Stage stage{static_cast<int>(number), first, std::string(record.fields[2]),
                        CsvReader::Text(record.fields[3])};
            auto same = std::find_if(stages.stages_.begin(), stages.stages_.end(),
                                     [&](const Stage &s) { return s.number == stage.number; });
            if (same != stages.stages_.end()) *same = stage;
            else stages.stages_.push_back(stage);
        }
    }
    std::stable_sort(stages.stages_.begin(), stages.stages_.end(),
                     [](const Stage &a, const Stage &b) { return a.number < b.number; });
    return stages;
}

Failure Stages::Add(const std::filesystem::path &folder, const Stage &stage, Failure *notice) {
    CsvFile file(folder, "stages", Header());
    const Failure failed = file.Append(std::to_string(stage.number) + "," + std::to_string(stage.firstPart) + "," +
                                       CsvFile::Quote(stage.started) + "," + CsvFile::Text(stage.reason));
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
