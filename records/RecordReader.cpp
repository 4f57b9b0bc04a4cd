/*
 * Reads back the rows of one record kind. Scan goes through the kind's files in the order they are
 * filled, reads each whole, and takes its header version from the first line, passing over files
 * of another header. It splits the rest with CsvReader and checks each row with the kind's
 * Problem. Good rows go to the visitor as views that hold only during the call; bad or torn rows
 * go to problems with their file and line.
 */
#include "RecordReader.h"

#include "CsvReader.h"
#include "SafeFile.h"

std::string RecordReader::Row::operator()(std::string_view column) const {
    const std::size_t at = kind->At(column);
    const std::string_view value = kind->Field(fields, version, at);
    // Free text is stored guarded, so it is unguarded here; every other column is returned exactly
    // as the file holds it.
    if (kind->Columns()[at].value == RecordColumn::Value::Text) return CsvReader::Text(value);
    return std::string(value);
}

std::string RecordReader::ReadFile(const std::filesystem::path &path) {
    std::string text;
    // Any read failure, including a missing file, gives the same empty text as an empty file.
    if (SafeFile::Read(path, text)) return {};
    return text;
}

void RecordReader::Scan(const RecordKind &kind, const std::filesystem::path &folder, const Visit &visit,
                        std::vector<Failure> *problems) {
    for (const std::filesystem::path &path : kind.Files(folder)) {
        const std::string name = path.filename().string();
        // A FIFO, a link or a directory at the name is left alone (CsvFile
        // wrote the rows past it); reading it could block or read another file.
        std::string text;
        const Failure failed = SafeFile::Read(path, text);
        if (failed.code == Failure::Code::FileNotRegular) {
            if (problems) problems->push_back(failed);
            continue;
        }
        // Other read failures, such as a file removed since it was listed, are passed over without
        // a problem.
        if (failed) continue;
        const int version = kind.VersionOf(std::string_view(text).substr(0, text.find('\n')));
        // Version 0 means another header. A file without a newline holds at most its header line,
        // so it has no rows.
        if (version == 0 || text.find('\n') == std::string::npos) continue;
        CsvReader reader(text);
        CsvReader::Record record;
        reader.Next(record);  // the header
        while (reader.Next(record)) {
            // A blank line splits into one empty field and is skipped without a problem.
            if (record.fields.size() == 1 && record.fields[0].empty() && record.complete) continue;
            const Failure problem =
                record.complete ? kind.Problem(record.fields, version) : Failure(Failure::Code::RowTorn);
            if (problem) {
                if (problems) problems->push_back(problem.At(name, record.line));
                continue;
            }
            visit(Row{&kind, name, record.line, version, record.fields});
        }
    }
}
