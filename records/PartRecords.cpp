#include "PartRecords.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>

#include "CsvReader.h"
#include "Records.h"

namespace {
constexpr std::size_t kColumns110 = 13 + Gauge::kMaxSamples + 2;
constexpr std::size_t kColumns = kColumns110 + 5;

// A file mapped for reading; empty when it cannot be (missing, not a
// regular file, unreadable).
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path &path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) return;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void *data = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                data_ = static_cast<const char *>(data);
                size_ = static_cast<std::size_t>(st.st_size);
                madvise(data, size_, MADV_SEQUENTIAL);
            }
        }
        close(fd);
    }
    ~MappedFile() {
        if (data_) munmap(const_cast<char *>(data_), size_);
    }
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    std::string_view Text() const { return {data_ ? data_ : "", size_}; }

    // Gives back the pages before `offset`, which are read and done with:
    // a year of parts then never holds more than a chunk of the file in memory.
    void Release(std::size_t offset) {
        static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t end = offset / page * page;
        if (!data_ || end <= released_) return;
        madvise(const_cast<char *>(data_) + released_, end - released_, MADV_DONTNEED);
        released_ = end;
    }

private:
    const char *data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t released_ = 0;
};

// Pages read are given back to the system every so many bytes.
constexpr std::size_t kChunkBytes = 8 << 20;
constexpr std::size_t kDiameterWidth = 7;  // "14.9250"

// Byte masks of a 64-bit word: the top bit of each byte equal to c. Exact
// for the lowest such byte; above it a byte may be marked falsely, which only
// makes a caller fall back to the byte-wise reading.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
std::uint64_t BytesEqual(std::uint64_t w, unsigned char c) {
    const std::uint64_t t = w ^ (kOnes * c);
    return (t - kOnes) & ~t & kHighs;
}

// Whether the 8 bytes at p are a 7-character diameter and its comma: no
// comma, line end or quote before the comma in the last byte.
bool SevenThenComma(const char *p) {
    static_assert(kDiameterWidth + 1 == sizeof(std::uint64_t) && std::endian::native == std::endian::little);
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return BytesEqual(w, ',') == 0x8000000000000000ULL && (BytesEqual(w, '\n') | BytesEqual(w, '\r')) == 0 &&
           p[0] != '"';
}

// Splits the line at p into its fields when it is plain: no field starts
// with a quote and no carriage return, so its commas and its line end are
// all there is to find. The 30 diameters of a complete part are 7
// characters each, so they are taken by their places once the commas are
// where they must be. Returns false (p unmoved) for a line that is not
// plain; else p is after the line end and `ended` says whether there was one.
bool SplitPlain(const char *&p, const char *end, std::size_t diametersAt, std::vector<std::string_view> &fields,
                bool &ended) {
    fields.clear();
    const char *q = p;
    while (true) {
        if (fields.size() == diametersAt &&
            static_cast<std::size_t>(end - q) > Gauge::kMaxSamples * (kDiameterWidth + 1)) {
            bool fixed = true;
            for (int i = 0; i < Gauge::kMaxSamples && fixed; ++i) fixed = SevenThenComma(q + i * (kDiameterWidth + 1));
            if (fixed) {
                for (int i = 0; i < Gauge::kMaxSamples; ++i)
                    fields.emplace_back(q + i * (kDiameterWidth + 1), kDiameterWidth);
                q += Gauge::kMaxSamples * (kDiameterWidth + 1);
            }
        }
        if (q < end && *q == '"') return false;
        const char *r = q;
        while (r < end && *r != ',' && *r != '\n' && *r != '\r') ++r;
        if (r < end && *r == '\r') return false;
        fields.emplace_back(q, static_cast<std::size_t>(r - q));
        if (r == end || *r == '\n') {
            ended = r < end;
            p = ended ? r + 1 : r;
            return true;
        }
        q = r + 1;
    }
}

template <class T>
bool Number(std::string_view text, T &out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// The header our rows carry, or none: 0 for another file.
std::size_t OurColumns(std::string_view text) {
    const std::size_t end = text.find('\n');
    const std::string_view first = text.substr(0, end);
    if (first == Records::PartsHeader()) return kColumns;
    if (first == Records::PartsHeader110()) return kColumns110;
    return 0;
}

// A guarded free-text cell, undone into scratch when it needs to be.
std::string_view Unguarded(std::string_view cell, std::string &scratch) {
    if (cell.empty() || cell[0] != '\'') return cell;
    scratch = CsvReader::Text(cell);
    return scratch;
}
}  // namespace

PartResult::PartResult(const PartRecord &r)
    : file(r.file),
      line(r.line),
      part(r.part),
      revision(r.revision),
      complete(r.complete),
      samples(r.samples),
      id(r.id),
      started(r.started),
      finished(r.finished),
      device(r.device),
      maxRadius(r.maxRadius),
      minRadius(r.minRadius),
      avgRadius(r.avgRadius),
      roundness(r.roundness),
      tolerance(r.tolerance),
      verdict(r.verdict),
      ovality(r.ovality),
      dominantUpr(r.dominantUpr),
      sizeMin(r.sizeMin),
      sizeMax(r.sizeMax),
      reasons(r.reasons),
      processSignals(r.processSignals) {
    for (int i = 0; i < samples && i < Gauge::kMaxSamples; ++i) diameters.emplace_back(r.diameters[i]);
}

std::vector<std::filesystem::path> PartRecords::Files(const std::filesystem::path &folder) {
    std::vector<std::filesystem::path> files;
    for (int n = 1;; ++n) {
        const std::filesystem::path path =
            folder / (n == 1 ? std::string("parts.csv") : "parts-" + std::to_string(n) + ".csv");
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) break;
        const MappedFile mapped(path);
        if (OurColumns(mapped.Text()) != 0) files.push_back(path);
    }
    return files;
}

std::vector<PartRecords::Skipped> PartRecords::ScanFile(const std::filesystem::path &file, const Visit &visit) {
    std::vector<Skipped> skipped;
    MappedFile mapped(file);
    const std::string_view text = mapped.Text();
    const std::size_t columns = OurColumns(text);
    if (columns == 0) return skipped;
    const std::string name = file.filename().string();
    PartRecord r;
    r.file = name;
    std::string idScratch, deviceScratch;

    // One row's fields into r; false for a row not of our shape.
    auto take = [&](const std::vector<std::string_view> &f, long line, bool complete) {
        if (!complete) {
            skipped.push_back({name, line, Skipped::Why::Torn});
            return;
        }
        if (f.size() == 1 && f[0].empty()) return;  // an empty line
        r.line = line;
        r.revision = 1;
        bool ok = f.size() == columns && Number(f[0], r.part) && Number(f[5], r.samples) && r.samples >= 0 &&
                  r.samples <= Gauge::kMaxSamples && (f[6] == "yes" || f[6] == "no");
        if (ok && columns == kColumns && !f[45].empty()) ok = Number(f[45], r.revision) && r.revision >= 1;
        if (!ok) {
            skipped.push_back({name, line, Skipped::Why::Shape});
            return;
        }
        r.complete = f[6] == "yes";
        r.id = Unguarded(f[1], idScratch);
        r.started = f[2];
        r.finished = f[3];
        r.device = Unguarded(f[4], deviceScratch);
        r.maxRadius = f[7];
        r.minRadius = f[8];
        r.avgRadius = f[9];
        r.roundness = f[10];
        r.tolerance = f[11];
        r.verdict = f[12];
        for (int i = 0; i < Gauge::kMaxSamples; ++i) r.diameters[i] = f[13 + static_cast<std::size_t>(i)];
        r.ovality = f[43];
        r.dominantUpr = f[44];
        if (columns == kColumns) {
            r.sizeMin = f[46];
            r.sizeMax = f[47];
            r.reasons = f[48];
            r.processSignals = f[49];
        } else {
            r.sizeMin = r.sizeMax = r.reasons = r.processSignals = {};
        }
        visit(r);
    };

    // Plain lines (every line, unless an ID or a device name needed
    // quoting) are split at their commas; from the first other line on, the
    // CSV reader reads the rest. Pages read are given back as it goes.
    std::size_t pos = text.find('\n');
    pos = pos == std::string_view::npos ? text.size() : pos + 1;
    long line = 2;
    std::vector<std::string_view> fields;
    fields.reserve(kColumns);
    const char *p = text.data() + pos;
    const char *const end = text.data() + text.size();
    std::size_t released = pos;
    while (p < end) {
        const char *start = p;
        bool ended = false;
        if (!SplitPlain(p, end, 13, fields, ended)) {
            p = start;
            break;
        }
        take(fields, line++, ended);
        pos = static_cast<std::size_t>(p - text.data());
        if (pos - released >= kChunkBytes) mapped.Release(released = pos);
    }
    pos = static_cast<std::size_t>(p - text.data());
    if (pos < text.size()) {
        CsvReader reader(text.substr(pos));
        CsvReader::Record row;
        while (reader.Next(row)) take(row.fields, line - 1 + row.line, row.complete);
    }
    return skipped;
}

std::vector<PartRecords::Skipped> PartRecords::Scan(const std::filesystem::path &folder, const Visit &visit) {
    std::vector<Skipped> skipped;
    for (const std::filesystem::path &file : Files(folder)) {
        std::vector<Skipped> more = ScanFile(file, visit);
        skipped.insert(skipped.end(), more.begin(), more.end());
    }
    return skipped;
}

std::vector<PartResult> PartRecords::Latest(const std::filesystem::path &folder, std::vector<Skipped> *skipped) {
    std::map<long, PartResult> latest;
    std::vector<Skipped> passed = Scan(folder, [&latest](const PartRecord &r) {
        const auto found = latest.find(r.part);
        if (found == latest.end()) latest.emplace(r.part, PartResult(r));
        else if (r.revision >= found->second.revision) found->second = PartResult(r);
    });
    if (skipped) *skipped = std::move(passed);
    std::vector<PartResult> results;
    results.reserve(latest.size());
    for (auto &entry : latest) results.push_back(std::move(entry.second));
    return results;
}
