#include "PartRecords.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>

#include "CsvReader.h"
#include "PartRow.h"
#include "RecordKinds.h"

namespace {
const RecordKind &kParts = RecordKinds::Parts();

// A regular file read front to back in blocks: a year of parts never sits
// in memory whole, and no page of it is mapped (on a virtual machine each
// fault of a mapping cost more than the copy of a read). Never through a
// link, never blocking on a FIFO.
class BlockFile {
public:
    explicit BlockFile(const std::filesystem::path &path) {
        fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd_ < 0) return;
        struct stat st {};
        if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~BlockFile() {
        if (fd_ >= 0) close(fd_);
    }
    BlockFile(const BlockFile &) = delete;
    BlockFile &operator=(const BlockFile &) = delete;

    // The text read and not yet given up.
    std::string_view Text() const { return {buffer_.data(), size_}; }
    // Whether the text runs to the end of the file.
    bool Ended() const { return ended_; }

    // Gives up the text before `keep`, moves the rest to the front and reads
    // on after it: a full block, or to the end of the file. A row longer than
    // the block doubles it. False when nothing more came.
    bool More(std::size_t keep) {
        if (keep > 0) std::memmove(buffer_.data(), buffer_.data() + keep, size_ - keep);
        size_ -= keep;
        if (ended_) return false;
        if (buffer_.size() < PartRecords::kBlockBytes) buffer_.resize(PartRecords::kBlockBytes);
        else if (size_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
        const std::size_t before = size_;
        while (size_ < buffer_.size()) {
            const ssize_t got = fd_ < 0 ? 0 : read(fd_, buffer_.data() + size_, buffer_.size() - size_);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {  // the end, or a file that cannot be read on: what came is all there is
                ended_ = true;
                break;
            }
            size_ += static_cast<std::size_t>(got);
        }
        return size_ > before;
    }

private:
    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t size_ = 0;
    bool ended_ = false;
};

constexpr std::size_t kDiameterWidth = 7;  // "14.9250"

constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;

// Whether the 8 bytes at p are a diameter as the gauge's steps are written,
// two digits, a point and four digits ("14.9250"), and its comma: the field
// is then split and checked at once, as a decimal of its column.
bool DiameterThenComma(const char *p) {
    static_assert(kDiameterWidth + 1 == sizeof(std::uint64_t) && std::endian::native == std::endian::little);
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    constexpr std::uint64_t kMarks = 0xFF00000000FF0000ULL;  // bytes 2 and 7
    constexpr std::uint64_t kPointAndComma = (std::uint64_t{','} << 56) | (std::uint64_t{'.'} << 16);
    if ((w & kMarks) != kPointAndComma) return false;
    // A digit's byte less '0' is 0 ... 9: adding 0x76 leaves its top bit clear.
    const std::uint64_t digits = (w ^ (kOnes * '0')) & ~kMarks;
    return (((digits + kOnes * 0x76) | digits) & kHighs & ~kMarks) == 0;
}

// Splits the line at p into its fields when it is plain: no field starts
// with a quote and no carriage return, so its commas and its line end are
// all there is to find. The 30 diameters of a complete part are 7
// characters each, so they are taken by their places, checked, when each is
// a diameter and its comma (`diametersChecked`). Returns false (p unmoved)
// for a line that is not plain; else p is after the line end and `ended`
// says whether there was one.
bool SplitPlain(const char *&p, const char *end, std::size_t diametersAt, std::vector<std::string_view> &fields,
                bool &ended, bool &diametersChecked) {
    fields.clear();
    diametersChecked = false;
    const char *q = p;
    while (true) {
        if (fields.size() == diametersAt &&
            static_cast<std::size_t>(end - q) > Gauge::kMaxSamples * (kDiameterWidth + 1)) {
            bool fixed = true;
            for (int i = 0; i < Gauge::kMaxSamples && fixed; ++i)
                fixed = DiameterThenComma(q + i * (kDiameterWidth + 1));
            if (fixed) {
                for (int i = 0; i < Gauge::kMaxSamples; ++i)
                    fields.emplace_back(q + i * (kDiameterWidth + 1), kDiameterWidth);
                q += Gauge::kMaxSamples * (kDiameterWidth + 1);
                diametersChecked = true;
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
                processSignals = kParts.At("signals"), operatorId = kParts.At("operator"),
                programVersion = kParts.At("program_version"), gauge = kParts.At("gauge");
    std::array<std::size_t, Gauge::kMaxSamples> diameters{};
    // Whether a diameter the splitter checked ("14.9250") is what every
    // diameter column allows: columns side by side, decimals of at least two
    // digits and four decimals.
    bool diametersChecked = true;
    Places() {
        for (int i = 0; i < Gauge::kMaxSamples; ++i) {
            const std::size_t at = kParts.At(PartRow::DiameterColumn(i));
            diameters[static_cast<std::size_t>(i)] = at;
            const RecordColumn &c = kParts.Columns()[at];
            diametersChecked = diametersChecked && at == firstDiameter + static_cast<std::size_t>(i) &&
                               c.value == RecordColumn::Value::Decimal && c.digits >= 2 && c.decimals >= 4;
        }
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
      processSignals(r.processSignals),
      operatorId(r.operatorId),
      programVersion(r.programVersion),
      gauge(r.gauge) {
    for (int i = 0; i < samples && i < Gauge::kMaxSamples; ++i) diameters.emplace_back(r.diameters[i]);
}

std::vector<std::filesystem::path> PartRecords::Files(const std::filesystem::path &folder) {
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path &path : kParts.Files(folder)) {
        BlockFile file(path);
        file.More(0);
        if (OurVersion(file.Text()) != 0) files.push_back(path);
    }
    return files;
}

std::vector<PartRecords::Skipped> PartRecords::ScanFile(const std::filesystem::path &path, const Visit &visit) {
    std::vector<Skipped> skipped;
    BlockFile file(path);
    file.More(0);
    // A header is one line well within a block.
    const std::size_t headerEnd = file.Text().find('\n');
    if (headerEnd == std::string_view::npos && !file.Ended()) return skipped;
    const int version = OurVersion(file.Text());
    if (version == 0) return skipped;
    static const Places at;
    const std::string name = path.filename().string();
    PartRecord r;
    r.file = name;
    std::string idScratch, deviceScratch, operatorScratch, versionScratch, gaugeScratch;

    // One row's fields into r; a row whose values its columns do not allow
    // is skipped with the first such value.
    auto take = [&](const std::vector<std::string_view> &f, long line, bool complete, bool diametersChecked) {
        if (!complete) {
            skipped.push_back({name, line, Skipped::Why::Torn, Failure(Failure::Code::RowTorn).At(name, line)});
            return;
        }
        if (f.size() == 1 && f[0].empty()) return;  // an empty line
        const std::size_t checked = diametersChecked && at.diametersChecked ? at.diameters.size() : 0;
        if (const Failure problem = kParts.Problem(f, version, at.firstDiameter, checked)) {
            const Skipped::Why why = problem.code == Failure::Code::RowTorn ? Skipped::Why::Torn : Skipped::Why::Shape;
            skipped.push_back({name, line, why, problem.At(name, line)});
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
        r.operatorId = Unguarded(field(at.operatorId), operatorScratch);
        r.programVersion = Unguarded(field(at.programVersion), versionScratch);
        r.gauge = Unguarded(field(at.gauge), gaugeScratch);
        visit(r);
    };

    // Plain lines (every line, unless an ID or a device name needed quoting,
    // or a line ends in a carriage return) are split at their commas; any
    // other record is read by the CSV reader, which gives the same fields for
    // a plain line. A row that runs past the block is read again from its
    // start once the next block has come.
    std::size_t pos = headerEnd == std::string_view::npos ? file.Text().size() : headerEnd + 1;
    long line = 2;
    std::vector<std::string_view> fields;
    fields.reserve(kParts.Columns().size());
    while (true) {
        const std::string_view text = file.Text();
        const char *p = text.data() + pos;
        const char *const end = text.data() + text.size();
        while (p < end) {
            const char *const start = p;
            bool ended = false, checked = false;
            if (SplitPlain(p, end, at.firstDiameter, fields, ended, checked)) {
                if (!ended && !file.Ended()) {
                    p = start;
                    break;
                }
                take(fields, line++, ended, checked);
                continue;
            }
            CsvReader reader(std::string_view(start, static_cast<std::size_t>(end - start)));
            CsvReader::Record row;
            reader.Next(row);
            // Not yet known whole: its quoted field or its CR LF may go on.
            if (row.end == static_cast<std::size_t>(end - start) && !file.Ended()) break;
            take(row.fields, line, row.complete, false);
            line += reader.Line() - 1;
            p = start + row.end;
        }
        pos = static_cast<std::size_t>(p - text.data());
        if (!file.More(pos)) {
            if (file.Text().empty()) break;
            // The end of the file came with this block: what is left is read as it is.
            pos = 0;
            continue;
        }
        pos = 0;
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
