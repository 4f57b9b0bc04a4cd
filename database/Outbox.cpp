#include "Outbox.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <string_view>

#include "CsvReader.h"
#include "GaugeFacts.h"
#include "RecordKinds.h"
#include "Records.h"
#include "SafeFile.h"
#include "Schema.h"

namespace fs = std::filesystem;

namespace {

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

// Where the record that starts at offset ends (after its line end), read
// as CsvReader reads, a block at a time; none when the file ends first.
struct RowEnd {
    std::uint64_t offset;
    long lines;
};
std::optional<RowEnd> RowEndFrom(const fs::path &path, std::uint64_t offset, std::uint64_t size) {
    bool quoted = false, quoteSeen = false, fieldStart = true;
    long lines = 0;
    constexpr std::size_t kBlock = 1u << 20;
    for (std::uint64_t at = offset; at < size;) {
        const std::string block =
            ReadAt(path, at, static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, size - at)));
        if (block.empty()) return std::nullopt;
        for (std::size_t i = 0; i < block.size(); ++i) {
            const char c = block[i];
            if (quoted) {
                if (quoteSeen) {
                    quoteSeen = false;
                    if (c == '"') continue;
                    quoted = false;
                } else {
                    if (c == '"') quoteSeen = true;
                    else if (c == '\n') ++lines;
                    continue;
                }
            }
            if (c == '"' && fieldStart) {
                quoted = true;
                fieldStart = false;
            } else if (c == '\n') {
                return RowEnd{at + i + 1, lines + 1};
            } else {
                fieldStart = c == ',';
            }
        }
        at += block.size();
    }
    return std::nullopt;
}

// Which file is at the path, and its size; not followed: a link or anything
// but a regular file holds no rows of ours (size 0).
struct FileId {
    std::uint64_t device = 0, inode = 0, size = 0;
};
FileId Identify(const fs::path &path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size)};
}

// The checksum of everything before the mark's offset, as the mark keeps it.
std::uint64_t PrefixSum(const OutboxProgress::Mark &mark) {
    return mark.offset == 0 ? OutboxProgress::kChecksumStart : mark.prefixSum;
}

// The checksum of the file's bytes before offset, read a block at a time;
// none when the file ends first.
std::optional<std::uint64_t> FileSum(const fs::path &path, std::uint64_t offset) {
    constexpr std::size_t kBlock = 4u << 20;
    std::uint64_t sum = OutboxProgress::kChecksumStart;
    for (std::uint64_t at = 0; at < offset;) {
        const std::string block =
            ReadAt(path, at, static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, offset - at)));
        if (block.empty()) return std::nullopt;
        sum = OutboxProgress::Checksum(block, sum);
        at += block.size();
    }
    return sum;
}

// Why the mark does not fit the file at its path any more: another file
// (replaced, or archived and begun anew), or this file changed under it
// (cut short, a confirmed row edited or removed); none when it fits. The
// last row confirmed is checked each time; with `whole` every byte before
// the mark too (a row edited in place to the same length), and `prefixSum`
// is then the file's.
Failure Misfit(const fs::path &path, const std::string &name, const FileId &id, const OutboxProgress::Mark &mark,
               bool whole, std::uint64_t &prefixSum) {
    if (mark.offset == 0) return {};
    if (id.device != mark.device || id.inode != mark.inode) return Failure(Failure::Code::DatabaseFileReplaced, {name});
    const Failure changed(Failure::Code::DatabaseFileChanged, {name, std::to_string(mark.line)});
    if (id.size < mark.offset || mark.rowStart > mark.offset ||
        OutboxProgress::Checksum(ReadAt(path, mark.rowStart, mark.offset - mark.rowStart)) != mark.rowSum)
        return changed;
    if (!whole) return {};
    const std::optional<std::uint64_t> sum = FileSum(path, mark.offset);
    if (!sum || (mark.prefixSum != 0 && *sum != mark.prefixSum)) return changed;
    prefixSum = *sum;
    return {};
}

std::string_view FirstLine(std::string_view text) {
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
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
    // Kind by kind, base.csv, then base-2.csv, base-3.csv …: the order the
    // records fill them; a study's file by its path in the folder (studies/study-4.csv).
    std::vector<Source> sources;
    for (const RecordKind *kind : RecordKinds::All())
        for (const fs::path &path : kind->Files(folder_))
            sources.push_back(Source{kind, path.lexically_relative(folder_).generic_string()});
    return sources;
}

bool Outbox::NextRows(const Source &source, const OutboxProgress &progress, std::size_t maxRows, Batch &batch,
                      long *count) {
    const fs::path path = folder_ / source.file;
    OutboxProgress::Mark mark = progress.Get(source.file);
    const FileId id = Identify(path);
    const std::uint64_t size = id.size;
    // Every byte confirmed is checked once a run, before the first batch of
    // the file (a sum of the whole file up to the mark; later marks extend
    // it with the rows they confirm); the last row each time.
    Checked &checked = checked_[source.file];
    const bool whole =
        !count && mark.offset > 0 && (checked.offset == 0 || checked.device != id.device || checked.inode != id.inode);
    std::uint64_t prefixSum = 0;
    const Failure misfit = Misfit(path, source.file, id, mark, whole, prefixSum);
    if (whole && !misfit) checked = Checked{mark.offset, id.device, id.inode, prefixSum};
    // A mark of an older progress file: its sum is the file's as checked.
    if (!misfit && mark.offset > 0 && mark.prefixSum == 0 && checked.offset == mark.offset)
        mark.prefixSum = checked.sum;
    if (misfit) {
        if (count) {
            // Counted from its start until the sender has taken it up.
            tallies_[source.file] = Tally{};
            mark = {};
        } else {
            // Nothing is read past a mark that does not fit: the file is
            // read again from its start, and its rows are named by their
            // keys on the server, never by their lines.
            batch = Batch{};
            batch.kind = source.kind;
            batch.file = source.file;
            batch.notice = misfit;
            batch.end = {};
            batch.replaced = true;
            return true;
        }
    }
    if (count && tallies_[source.file].countedTo > mark.offset) mark.offset = tallies_[source.file].countedTo;
    if (size <= mark.offset) return false;
    const std::string head = ReadAt(path, 0, 4096);
    if (head.find('\n') == std::string::npos) return false;  // not even a whole header yet
    const RecordKind &kind = *source.kind;
    const int version = kind.VersionOf(FirstLine(head));
    if (version == 0) return false;

    if (!count) {
        batch = Batch{};
        batch.kind = source.kind;
        batch.file = source.file;
    }
    std::size_t taken = 0;
    OutboxProgress::Mark end = mark;
    end.device = id.device;
    end.inode = id.inode;
    // A chunk at a time from the mark; a row the chunk cuts is read whole
    // with the next one.
    for (bool more = true; more && taken < maxRows && end.offset < size;) {
        const OutboxProgress::Mark from = end;
        const std::string text = ReadAt(
            path, from.offset, static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, size - from.offset)));
        more = false;
        CsvReader reader(text);
        CsvReader::Record r;
        // The last row taken from this chunk, for the mark's checksum.
        std::size_t lastStart = 0, lastEnd = 0;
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
            lastStart = r.offset;
            lastEnd = r.end;
            if (line == 1 && from.offset == 0) continue;  // the header
            ++taken;
            if (count) {
                ++*count;
                continue;
            }
            const auto &f = r.fields;
            if (const Failure why = kind.Problem(f, version)) {
                batch.problems.push_back(why.At(source.file, line));
                continue;
            }
            CopyRow row(batch.copy);
            row.Value(uuid_);
            row.Text(source.file);
            row.Value(std::to_string(line));
            for (std::size_t i = 0; i < kind.Columns().size(); ++i) {
                const RecordColumn &column = kind.Columns()[i];
                const std::string_view value = kind.Field(f, version, i);
                switch (column.value) {
                    case RecordColumn::Value::Text: row.Text(CsvReader::Text(value)); break;
                    case RecordColumn::Value::Word: row.Text(value); break;
                    case RecordColumn::Value::Flag: row.Value(value.empty() ? "" : value == "yes" ? "t" : "f"); break;
                    default: row.Value(value);
                }
            }
            row.End();
            batch.lines.push_back(line);
        }
        more = end.offset > from.offset;
        if (more && !count) {
            end.rowStart = from.offset + lastStart;
            end.rowSum = OutboxProgress::Checksum(std::string_view(text).substr(lastStart, lastEnd - lastStart));
            end.prefixSum = OutboxProgress::Checksum(std::string_view(text).substr(0, lastEnd), PrefixSum(from));
        }
        if (!more && text.size() == kChunkBytes && taken < maxRows) {
            // A whole chunk without a row's end: a row longer than the outbox
            // reads at once. Skipped with its reason, never a stop.
            const std::optional<RowEnd> over = RowEndFrom(path, from.offset, size);
            if (!over) break;  // its end is not written yet
            end.offset = over->offset;
            end.line = from.line + over->lines;
            ++taken;
            if (count) ++*count;
            else
                batch.problems.push_back(
                    Failure(Failure::Code::DatabaseRowTooLong,
                            {source.file, std::to_string(from.line + 1), std::to_string(kChunkBytes >> 20)}));
            if (!count) {
                // The mark's checksums cover the long row as they do any other.
                const std::string row = ReadAt(path, from.offset, over->offset - from.offset);
                end.rowStart = from.offset;
                end.rowSum = OutboxProgress::Checksum(row);
                end.prefixSum = OutboxProgress::Checksum(row, PrefixSum(from));
            }
            more = true;
        }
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
        const std::size_t most = source.kind == &RecordKinds::Readings() ? readingsPerBatch_ : partsPerBatch_;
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
        long &total = source.kind == &RecordKinds::Readings() ? waiting.readings
                      : source.kind == &RecordKinds::Parts()  ? waiting.parts
                                                              : waiting.stages;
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
