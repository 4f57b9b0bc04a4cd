#include "Outbox.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <regex>
#include <string_view>

#include "CsvReader.h"
#include "GaugeFacts.h"
#include "Records.h"
#include "SafeFile.h"
#include "Schema.h"

namespace fs = std::filesystem;

namespace {
constexpr const char *kStagesHeader = "stage,first_part,started,reason";
constexpr std::size_t kReadingFields = 8;
constexpr std::size_t kPartFields110 = 45;
constexpr std::size_t kPartFields = 50;
constexpr std::size_t kStageFields = 4;

// Up to length bytes of the file from offset; fewer at its end. Read, not
// mapped: the records cut a row that failed half-written off again, and a
// mapping past a file's new end would fault.
std::string ReadAt(const fs::path &path, std::uint64_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    // Only a regular file of ours: a FIFO would stop the sender, a link
    // would send another file.
    Failure failure;
    SafeFile file = SafeFile::Open(path, O_RDONLY, failure);
    if (failure) return {};
    const int fd = file.Descriptor();
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = pread(fd, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

// Rows are read this much at a time (a batch of readings is about 3.5 MB).
constexpr std::size_t kChunkBytes = 8u << 20;

std::uint64_t FileSize(const fs::path &path) {
    struct stat info {};
    // Not followed: a link or anything but a regular file holds no rows of ours.
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::string_view FirstLine(std::string_view text) {
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool Digits(std::string_view text, std::size_t from, std::size_t count, int low, int high) {
    if (from + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return value >= low && value <= high;
}

// "2026-12-15T09:14:37.123+01:00": what the records write; the server
// parses it, this only keeps a torn or foreign text from reaching it.
bool IsTime(std::string_view t) {
    if (t.size() < 19 || !Digits(t, 0, 4, 1, 9999) || t[4] != '-' || !Digits(t, 5, 2, 1, 12) || t[7] != '-' ||
        !Digits(t, 8, 2, 1, 31) || (t[10] != 'T' && t[10] != ' ') || !Digits(t, 11, 2, 0, 23) || t[13] != ':' ||
        !Digits(t, 14, 2, 0, 59) || t[16] != ':' || !Digits(t, 17, 2, 0, 60))
        return false;
    std::size_t i = 19;
    if (i < t.size() && t[i] == '.') {
        const std::size_t start = ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        if (i == start || i - start > 6) return false;
    }
    if (i == t.size()) return true;
    if (t[i] == 'Z') return i + 1 == t.size();
    if (t[i] != '+' && t[i] != '-') return false;
    return t.size() == i + 6 && Digits(t, i + 1, 2, 0, 15) && t[i + 3] == ':' && Digits(t, i + 4, 2, 0, 59);
}

bool IsInteger(std::string_view text, long long low, long long high) {
    if (text.empty() || text.size() > 18) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-') value = -value;
    return value >= low && value <= high;
}

bool IsDecimal(std::string_view text) {
    long long scaled = 0;
    return Gauge::ParseDecimal(text, 9, scaled);
}

// A row being built: fields in the COPY text format.
class CopyRow {
public:
    explicit CopyRow(std::string &copy) : copy_(copy), start_(copy.size()) {}
    void Text(std::string_view field) {
        Separator();
        Outbox::AppendField(copy_, field);
    }
    // Empty is NULL (a number or time not given).
    void Value(std::string_view field) {
        Separator();
        if (field.empty()) copy_ += "\\N";
        else copy_.append(field);
    }
    void End() { copy_ += '\n'; }
    void Undo() { copy_.resize(start_); }

private:
    void Separator() {
        if (copy_.size() > start_) copy_ += '\t';
    }
    std::string &copy_;
    std::size_t start_;
};
}  // namespace

Outbox::Outbox(fs::path folder, std::string stationUuid, std::size_t readingsPerBatch, std::size_t partsPerBatch)
    : folder_(std::move(folder)),
      uuid_(std::move(stationUuid)),
      readingsPerBatch_(readingsPerBatch),
      partsPerBatch_(partsPerBatch) {}

const char *Outbox::TableName(Table table) {
    switch (table) {
        case Table::Stages: return "stages";
        case Table::Parts: return "parts";
        case Table::Readings: return "readings";
    }
    return "";
}

const char *Outbox::Columns(Table table) {
    switch (table) {
        case Table::Stages: return Schema::StagesColumns();
        case Table::Parts: return Schema::PartsColumns();
        case Table::Readings: return Schema::ReadingsColumns();
    }
    return "";
}

void Outbox::AppendField(std::string &copy, std::string_view field) {
    for (const char c : field) {
        switch (c) {
            case '\\': copy += "\\\\"; break;
            case '\t': copy += "\\t"; break;
            case '\n': copy += "\\n"; break;
            case '\r': copy += "\\r"; break;
            default: copy += c;
        }
    }
}

std::vector<Outbox::Source> Outbox::Sources() const {
    // base.csv, then base-2.csv, base-3.csv …: the order the records fill them.
    std::vector<std::pair<long, Source>> found;
    static const std::regex name(R"((stages|parts|readings)(-([0-9]{1,6}))?\.csv)");
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(folder_, error)) {
        const std::string file = entry.path().filename().string();
        std::smatch match;
        if (!std::regex_match(file, match, name)) continue;
        const std::string base = match[1];
        if (base == "stages" && match[2].matched) continue;
        const Table table = base == "stages" ? Table::Stages : base == "parts" ? Table::Parts : Table::Readings;
        const long number = match[3].matched ? std::stol(match[3]) : 1;
        found.push_back({static_cast<long>(table) * 10000000L + number, Source{table, file}});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Source> sources;
    for (auto &[order, source] : found) sources.push_back(std::move(source));
    return sources;
}

bool Outbox::NextRows(const Source &source, const OutboxProgress &progress, std::size_t maxRows, Batch &batch,
                      long *count) {
    const fs::path path = folder_ / source.file;
    OutboxProgress::Mark mark = progress.Get(source.file);
    const std::uint64_t size = FileSize(path);
    if (!count && size < mark.offset) {
        // The file was replaced (the records are append-only): read it from
        // its start; the server keeps what it holds at each line.
        batch = Batch{};
        batch.table = source.table;
        batch.file = source.file;
        batch.problems.push_back(source.file +
                                 " is shorter than what the server confirmed: it was replaced; rows at "
                                 "lines the server holds already are not sent again");
        batch.end = {};
        batch.replaced = true;
        return true;
    }
    if (count && tallies_[source.file].countedTo > mark.offset) mark.offset = tallies_[source.file].countedTo;
    if (size <= mark.offset) return false;
    const std::string head = ReadAt(path, 0, 4096);
    if (head.find('\n') == std::string::npos) return false;  // not even a whole header yet
    const std::string_view header = FirstLine(head);
    std::size_t fields = 0;
    bool partsWithRevision = false;
    switch (source.table) {
        case Table::Readings:
            if (header != Records::ReadingsHeader()) return false;
            fields = kReadingFields;
            break;
        case Table::Parts:
            if (header == Records::PartsHeader()) {
                fields = kPartFields;
                partsWithRevision = true;
            } else if (header == Records::PartsHeader110()) {
                fields = kPartFields110;
            } else {
                return false;
            }
            break;
        case Table::Stages:
            if (header != kStagesHeader) return false;
            fields = kStageFields;
            break;
    }

    if (!count) {
        batch = Batch{};
        batch.table = source.table;
        batch.file = source.file;
    }
    std::size_t taken = 0;
    OutboxProgress::Mark end = mark;
    const std::string lineWord = std::string(source.file) + " line ";
    // A chunk at a time from the mark; a row the chunk cuts is read whole
    // with the next one.
    for (bool more = true; more && taken < maxRows && end.offset < size;) {
        const OutboxProgress::Mark from = end;
        const std::string text = ReadAt(
            path, from.offset, static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, size - from.offset)));
        more = false;
        CsvReader reader(text);
        CsvReader::Record r;
        while (taken < maxRows && reader.Next(r)) {
            // Cut by the chunk: the next one starts with it. At the end of the
            // file it is still being written, or torn: its line end comes first.
            if (!r.complete) break;
            const long line = from.line + static_cast<long>(r.line) +
                              static_cast<long>(std::count(text.begin() + static_cast<long>(r.offset),
                                                           text.begin() + static_cast<long>(r.end), '\n')) -
                              1;
            end.offset = from.offset + r.end;
            end.line = line;
            if (line == 1 && from.offset == 0) continue;  // the header
            ++taken;
            if (count) {
                ++*count;
                continue;
            }
            const auto &f = r.fields;
            const auto torn = [&](const std::string &why) {
                batch.problems.push_back(lineWord + std::to_string(line) + ": " + why);
            };
            if (f.size() != fields) {
                torn(std::to_string(f.size()) + " fields where " + std::to_string(fields) + " belong");
                continue;
            }
            CopyRow row(batch.copy);
            row.Value(uuid_);
            row.Text(source.file);
            row.Value(std::to_string(line));
            std::string why;
            switch (source.table) {
                case Table::Readings: {
                    // part,time,index,angle_deg,text,diameter_mm,status,message
                    if (!IsInteger(f[0], 0, 1000000000000LL)) why = "part number '" + std::string(f[0]) + "'";
                    else if (!IsTime(f[1])) why = "time '" + std::string(f[1]) + "'";
                    else if (!f[2].empty() && !IsInteger(f[2], 0, 1000000)) why = "index '" + std::string(f[2]) + "'";
                    else if (!f[3].empty() && !IsInteger(f[3], 0, 100000000)) why = "angle '" + std::string(f[3]) + "'";
                    else if (!f[5].empty() && !IsDecimal(f[5])) why = "diameter '" + std::string(f[5]) + "'";
                    else if (f[6].empty()) why = "no status";
                    if (!why.empty()) break;
                    row.Value(f[0]);
                    row.Value(f[1]);
                    row.Value(f[2]);
                    row.Value(f[3]);
                    row.Text(CsvReader::Text(f[4]));
                    row.Value(f[5]);
                    row.Text(f[6]);
                    row.Text(CsvReader::Text(f[7]));
                    break;
                }
                case Table::Parts: {
                    // part,id,started,finished,device,samples,complete,max,min,avg,roundness,tolerance,verdict,
                    // d01…d30,ovality_mm,dominant_upr[,revision,size_min_mm,size_max_mm,reasons,signals]
                    if (!IsInteger(f[0], 0, 1000000000000LL)) why = "part number '" + std::string(f[0]) + "'";
                    else if (!f[2].empty() && !IsTime(f[2])) why = "start '" + std::string(f[2]) + "'";
                    else if (!f[3].empty() && !IsTime(f[3])) why = "finish '" + std::string(f[3]) + "'";
                    else if (!IsInteger(f[5], 0, Gauge::kMaxSamples)) why = "samples '" + std::string(f[5]) + "'";
                    else if (f[6] != "yes" && f[6] != "no") why = "complete '" + std::string(f[6]) + "'";
                    else if (!f[44].empty() && !IsInteger(f[44], 0, 1000))
                        why = "dominant_upr '" + std::string(f[44]) + "'";
                    else if (partsWithRevision && !IsInteger(f[45], 1, 1000000))
                        why = "revision '" + std::string(f[45]) + "'";
                    for (std::size_t i : {7, 8, 9, 10, 11}) {
                        if (why.empty() && !f[i].empty() && !IsDecimal(f[i]))
                            why = "figure '" + std::string(f[i]) + "'";
                    }
                    for (std::size_t i = 13; i < 44 && why.empty(); ++i)
                        if (!f[i].empty() && !IsDecimal(f[i])) why = "diameter '" + std::string(f[i]) + "'";
                    if (partsWithRevision) {
                        for (std::size_t i : {46, 47})
                            if (why.empty() && !f[i].empty() && !IsDecimal(f[i]))
                                why = "size limit '" + std::string(f[i]) + "'";
                    }
                    if (!why.empty()) break;
                    row.Value(f[0]);
                    row.Value(partsWithRevision ? f[45] : "1");
                    row.Text(CsvReader::Text(f[1]));
                    row.Value(f[2]);
                    row.Value(f[3]);
                    row.Text(CsvReader::Text(f[4]));
                    row.Value(f[5]);
                    row.Value(f[6] == "yes" ? "t" : "f");
                    for (std::size_t i = 7; i <= 11; ++i) row.Value(f[i]);
                    row.Text(f[12]);
                    row.Value(partsWithRevision ? f[46] : "");
                    row.Value(partsWithRevision ? f[47] : "");
                    row.Text(partsWithRevision ? CsvReader::Text(f[48]) : "");
                    row.Text(partsWithRevision ? CsvReader::Text(f[49]) : "");
                    for (std::size_t i = 13; i < 43; ++i) row.Value(f[i]);
                    row.Value(f[43]);
                    row.Value(f[44]);
                    break;
                }
                case Table::Stages: {
                    if (!IsInteger(f[0], 1, 1000000000)) why = "stage '" + std::string(f[0]) + "'";
                    else if (!IsInteger(f[1], 0, 1000000000000LL)) why = "first part '" + std::string(f[1]) + "'";
                    else if (!IsTime(f[2])) why = "start '" + std::string(f[2]) + "'";
                    if (!why.empty()) break;
                    row.Value(f[0]);
                    row.Value(f[1]);
                    row.Value(f[2]);
                    row.Text(CsvReader::Text(f[3]));
                    break;
                }
            }
            if (!why.empty()) {
                row.Undo();
                torn(why);
                continue;
            }
            row.End();
            batch.lines.push_back(line);
        }
        more = end.offset > from.offset;
    }
    if (count) {
        tallies_[source.file].countedTo = end.offset;
        return false;
    }
    if (end.offset == mark.offset) return false;
    batch.end = end;
    return true;
}

bool Outbox::Next(const OutboxProgress &progress, Batch &batch) {
    for (const Source &source : Sources()) {
        const std::size_t most = source.table == Table::Readings ? readingsPerBatch_ : partsPerBatch_;
        if (NextRows(source, progress, most, batch, nullptr)) return true;
    }
    return false;
}

Outbox::Waiting Outbox::Count(const OutboxProgress &progress) {
    if (countedFor_ != progress.Database()) {
        countedFor_ = progress.Database();
        tallies_.clear();
    }
    Waiting waiting;
    Batch unused;
    for (const Source &source : Sources()) {
        long found = 0;
        NextRows(source, progress, static_cast<std::size_t>(-1), unused, &found);
        Tally &tally = tallies_[source.file];
        tally.waiting += found;
        long &total = source.table == Table::Stages  ? waiting.stages
                      : source.table == Table::Parts ? waiting.parts
                                                     : waiting.readings;
        total += tally.waiting;
    }
    return waiting;
}

void Outbox::Confirmed(const Batch &batch) {
    Tally &tally = tallies_[batch.file];
    if (batch.replaced) {
        tally = Tally{};
        return;
    }
    // Rows sent (some of them refused) and torn rows skipped before sending.
    const std::size_t torn = batch.problems.size() - batch.refused;
    tally.waiting = std::max(0L, tally.waiting - static_cast<long>(batch.lines.size() + torn));
    // Rows past the tally's end were never counted.
    if (tally.countedTo < batch.end.offset) {
        tally.countedTo = batch.end.offset;
        tally.waiting = 0;
    }
}
