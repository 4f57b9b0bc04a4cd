/*
 * Appends a study's set-up, trial and discard lines to its own CSV through CsvFile. Each line is
 * built by StudyFile and carries the number this object was made for.
 */
#include "StudyRecords.h"

#include "RecordKinds.h"

// Gives the number of the last file that kind.Files lists, plus one. An empty folder gives 1.
long StudyRecords::NextNumber(const std::filesystem::path &records) {
    const RecordKind &kind = RecordKinds::Studies();
    const std::vector<std::filesystem::path> files = kind.Files(records);
    return files.empty() ? 1 : kind.FileNumber(files.back().filename().string()) + 1;
}

StudyRecords::StudyRecords(const std::filesystem::path &records, long study)
    : study_(study),
      file_(records / RecordKinds::Studies().Folder(),
            std::filesystem::path(RecordKinds::Studies().FileName(study)).stem().string(), StudyFile::Header()) {}
// The set-up's own study number is replaced by study_, so the file name and its rows agree. The
// file is checked first, and a failed check returns before anything is written.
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
