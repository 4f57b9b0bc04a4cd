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
#include "PartRow.h"
#include "RecordKinds.h"

namespace {
const RecordKind &kParts = RecordKinds::Parts();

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

// The header version of a file: 0 for another's.
int OurVersion(std::string_view text) { return kParts.VersionOf(text.substr(0, text.find('\n'))); }

// Where each column of a part is in its row.
struct Places {
    std::size_t part = kParts.At("part"), id = kParts.At("id"), started = kParts.At("started"),
                finished = kParts.At("finished"), device = kParts.At("device"), samples = kParts.At("samples"),
                complete = kParts.At("complete"), maxRadius = kParts.At("max_radius_mm"),
                minRadius = kParts.At("min_radius_mm"), avgRadius = kParts.At("avg_radius_mm"),
                roundness = kParts.At("roundness_mm"), tolerance = kParts.At("tolerance_mm"),
                verdict = kParts.At("verdict"), firstDiameter = kParts.At("d01"), ovality = kParts.At("ovality_mm"),
                dominantUpr = kParts.At("dominant_upr"), revision = kParts.At("revision"),
                sizeMin = kParts.At("size_min_mm"), sizeMax = kParts.At("size_max_mm"), reasons = kParts.At("reasons"),
                processSignals = kParts.At("signals");
    std::array<std::size_t, Gauge::kMaxSamples> diameters{};
    Places() {
        for (int i = 0; i < Gauge::kMaxSamples; ++i)
            diameters[static_cast<std::size_t>(i)] = kParts.At(PartRow::DiameterColumn(i));
    }
};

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
    for (const std::filesystem::path &path : kParts.Files(folder)) {
        const MappedFile mapped(path);
        if (OurVersion(mapped.Text()) != 0) files.push_back(path);
    }
    return files;
}

std::vector<PartRecords::Skipped> PartRecords::ScanFile(const std::filesystem::path &file, const Visit &visit) {
    std::vector<Skipped> skipped;
    MappedFile mapped(file);
    const std::string_view text = mapped.Text();
    const int version = OurVersion(text);
    if (version == 0) return skipped;
    static const Places at;
    const std::string name = file.filename().string();
    PartRecord r;
    r.file = name;
    std::string idScratch, deviceScratch;

    // One row's fields into r; a row whose values its columns do not allow
    // is skipped with the first such value.
    auto take = [&](const std::vector<std::string_view> &f, long line, bool complete) {
        if (!complete) {
            skipped.push_back({name, line, Skipped::Why::Torn, Failure(Failure::Code::RowTorn).At(name, line)});
            return;
        }
        if (f.size() == 1 && f[0].empty()) return;  // an empty line
        if (const Failure problem = kParts.Problem(f, version)) {
            skipped.push_back({name, line, Skipped::Why::Shape, problem.At(name, line)});
            return;
        }
        const auto field = [&](std::size_t column) { return kParts.Field(f, version, column); };
        r.line = line;
        Number(f[at.part], r.part);
        Number(f[at.samples], r.samples);
        Number(field(at.revision), r.revision);
        r.complete = f[at.complete] == "yes";
        r.id = Unguarded(f[at.id], idScratch);
        r.started = f[at.started];
        r.finished = f[at.finished];
        r.device = Unguarded(f[at.device], deviceScratch);
        r.maxRadius = f[at.maxRadius];
        r.minRadius = f[at.minRadius];
        r.avgRadius = f[at.avgRadius];
        r.roundness = f[at.roundness];
        r.tolerance = f[at.tolerance];
        r.verdict = f[at.verdict];
        for (std::size_t i = 0; i < at.diameters.size(); ++i) r.diameters[i] = f[at.diameters[i]];
        r.ovality = f[at.ovality];
        r.dominantUpr = f[at.dominantUpr];
        r.sizeMin = field(at.sizeMin);
        r.sizeMax = field(at.sizeMax);
        r.reasons = field(at.reasons);
        r.processSignals = field(at.processSignals);
        visit(r);
    };

    // Plain lines (every line, unless an ID or a device name needed
    // quoting) are split at their commas; from the first other line on, the
    // CSV reader reads the rest. Pages read are given back as it goes.
    std::size_t pos = text.find('\n');
    pos = pos == std::string_view::npos ? text.size() : pos + 1;
    long line = 2;
    std::vector<std::string_view> fields;
    fields.reserve(kParts.Columns().size());
    const char *p = text.data() + pos;
    const char *const end = text.data() + text.size();
    std::size_t released = pos;
    while (p < end) {
        const char *start = p;
        bool ended = false;
        if (!SplitPlain(p, end, at.firstDiameter, fields, ended)) {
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
        else if (RecordKind::Replaces(r.revision, found->second.revision)) found->second = PartResult(r);
    });
    if (skipped) *skipped = std::move(passed);
    std::vector<PartResult> results;
    results.reserve(latest.size());
    for (auto &entry : latest) results.push_back(std::move(entry.second));
    return results;
}
