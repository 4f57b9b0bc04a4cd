/*
 * Reads every readable row of the changes record files into memory in file order, and keeps the
 * last `new` value per `what` while doing so; Between filters the rows by their time text.
 */
#include "ChangeHistory.h"

#include "RecordKinds.h"
#include "RecordReader.h"

ChangeHistory ChangeHistory::Load(const std::filesystem::path &folder, std::vector<Failure> *problems) {
    ChangeHistory history;
    RecordReader::Scan(
        RecordKinds::Changes(), folder,
        [&](const RecordReader::Row &row) {
            ChangeRow change{row("time"), row("operator"), row("what"),           row("old"),
                             row("new"),  row("reason"),   row("program_version")};
            // Later rows overwrite earlier ones for the same word, so the map ends with the last
            // logged value.
            history.last_[change.what] = change.now;
            history.rows_.push_back(std::move(change));
        },
        problems);
    return history;
}

std::vector<ChangeRow> ChangeHistory::Between(const std::string &from, const std::string &until) const {
    std::vector<ChangeRow> rows;
    for (const ChangeRow &row : rows_)
        if (row.time >= from && (until.empty() || row.time < until)) rows.push_back(row);
    return rows;
}
