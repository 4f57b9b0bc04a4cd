#include "RecordReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "CsvReader.h"

std::string RecordReader::Row::operator()(std::string_view column) const {
    const std::size_t at = kind->At(column);
    const std::string_view value = kind->Field(fields, version, at);
    if (kind->Columns()[at].value == RecordColumn::Value::Text) return CsvReader::Text(value);
    return std::string(value);
}

std::string RecordReader::ReadFile(const std::filesystem::path &path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return {};
    std::string text;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buffer[65536];
        while (true) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    return text;
}

void RecordReader::Scan(const RecordKind &kind, const std::filesystem::path &folder, const Visit &visit,
                        std::vector<std::string> *problems) {
    for (const std::filesystem::path &path : kind.Files(folder)) {
        const std::string text = ReadFile(path);
        const int version = kind.VersionOf(std::string_view(text).substr(0, text.find('\n')));
        if (version == 0 || text.find('\n') == std::string::npos) continue;
        const std::string name = path.filename().string();
        CsvReader reader(text);
        CsvReader::Record record;
        reader.Next(record);  // the header
        while (reader.Next(record)) {
            if (record.fields.size() == 1 && record.fields[0].empty() && record.complete) continue;
            std::string problem = record.complete ? kind.Problem(record.fields, version) : "a row torn off";
            if (!problem.empty()) {
                if (problems) problems->push_back(name + ":" + std::to_string(record.line) + ": " + problem);
                continue;
            }
            visit(Row{&kind, name, record.line, version, record.fields});
        }
    }
}
