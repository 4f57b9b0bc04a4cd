#include "PartRecords.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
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

private:
    const char *data_ = nullptr;
    std::size_t size_ = 0;
};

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
    const MappedFile mapped(file);
    const std::string_view text = mapped.Text();
    const std::size_t columns = OurColumns(text);
    if (columns == 0) return skipped;
    const std::string name = file.filename().string();
    CsvReader reader(text);
    CsvReader::Record row;
    reader.Next(row);  // the header
    PartRecord r;
    r.file = name;
    std::string idScratch, deviceScratch;
    while (reader.Next(row)) {
        const auto &f = row.fields;
        if (!row.complete) {
            skipped.push_back({name, row.line, Skipped::Why::Torn});
            continue;
        }
        if (f.size() == 1 && f[0].empty()) continue;  // an empty line
        r.line = row.line;
        r.revision = 1;
        bool ok = f.size() == columns && Number(f[0], r.part) && Number(f[5], r.samples) && r.samples >= 0 &&
                  r.samples <= Gauge::kMaxSamples && (f[6] == "yes" || f[6] == "no");
        if (ok && columns == kColumns && !f[45].empty()) ok = Number(f[45], r.revision) && r.revision >= 1;
        if (!ok) {
            skipped.push_back({name, row.line, Skipped::Why::Shape});
            continue;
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
