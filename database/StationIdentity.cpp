/*
 * Loads the station's UUID from a file in the records folder, creating the file when it is absent,
 * and checks it against the UUID the settings hold. Load reads the file with SafeFile::Read. When
 * the file is missing, Make writes a fresh or given UUID to a temporary file, syncs it, hard-links
 * it into place and syncs the folder. Load then reads the file back, so a program that loses a
 * race ends up with the winner's UUID. The text must have the UUID layout and, with case ignored,
 * must equal any kept UUID before the name and UUID are stored in the identity.
 */
#include "StationIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/random.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "SafeFile.h"

namespace fs = std::filesystem;

namespace {
// Loops because getrandom may return fewer bytes than asked for or be interrupted. It then sets
// the version and variant bits and writes 32 lowercase hex digits, with a dash before bytes 4, 6,
// 8 and 10, giving the 36-character 8-4-4-4-12 form.
Failure NewUuid(std::string &text) {
    unsigned char bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failure(Failure::Code::DatabaseNoRandom, {strerror(errno)});
        got += static_cast<std::size_t>(n);
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char *hex = "0123456789abcdef";
    text.clear();
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    return {};
}

// Strips only trailing newlines, carriage returns and spaces, so a file with leading blanks still
// fails IsUuid.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

// The file's text; one that is not a regular file (a link, a FIFO, a
// directory) is left alone and named (FileNotRegular).
Failure ReadUuid(const fs::path &path, std::string &uuid, bool &missing) {
    std::string text;
    const Failure failed = SafeFile::Read(path, text, &missing);
    uuid = Trimmed(text);
    return failed;
}

Failure Failed(const fs::path &path, int error) {
    return Failure(Failure::Code::FileFailed, {path.string(), strerror(error)});
}

// Written whole and synced under another name, then linked into place: a
// second program starting at once finds one UUID or the other's. A fresh
// UUID unless one is given.
Failure Make(const fs::path &folder, const fs::path &path, std::string uuid = {}) {
    std::string fresh = std::move(uuid);
    if (fresh.empty())
        if (Failure failed = NewUuid(fresh)) return failed;
    fresh += "\n";
    std::string pattern = (folder / (std::string(StationIdentity::FileName()) + ".XXXXXX")).string();
    // mkostemp replaces XXXXXX with a unique suffix. The temporary file sits in the same folder,
    // so the hard link below stays on one filesystem.
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    const fs::path temporary = pattern;
    if (fd < 0) return Failed(folder, errno);
    // mkostemp creates the file as 0600; this makes it readable by others too, and its result is
    // not checked.
    fchmod(fd, 0644);
    const bool written = write(fd, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size()) && fsync(fd) == 0;
    // errno is kept before close can overwrite it.
    const int error = errno;
    close(fd);
    if (!written) {
        unlink(temporary.c_str());
        return Failed(temporary, error);
    }
    // Unlike rename, link never replaces a name that exists. If another program placed its file
    // first, EEXIST is treated as success and the caller's reread picks up that program's UUID.
    // The temporary name is removed in every case.
    const int linked = link(temporary.c_str(), path.c_str());
    const int linkError = errno;
    unlink(temporary.c_str());
    if (linked != 0 && linkError != EEXIST) return Failed(path, linkError);
    // Syncing the folder makes the new name itself durable; if the folder cannot be opened, this
    // step is skipped quietly.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return {};
}
}  // namespace

// Checks only the layout: 36 characters, dashes at 8, 13, 18 and 23, and hex digits of either case
// elsewhere. The version bits are not checked.
bool StationIdentity::IsUuid(const std::string &text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string StationIdentity::HostName() {
    char name[256] = {};
    // The array starts zeroed and gethostname is given one byte less, so the name always ends in a
    // zero. A failure or an empty name gives "localhost".
    if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
    return name;
}

Failure StationIdentity::Load(const fs::path &folder, std::string name, StationIdentity &identity) {
    return Load(folder, std::move(name), {}, {}, identity);
}

Failure StationIdentity::Load(const fs::path &folder, std::string name, const std::string &kept,
                              const std::string &keptIn, StationIdentity &identity) {
    // A malformed setting is refused before the folder is touched, and the message quotes at most
    // 40 characters of it.
    if (!kept.empty() && !IsUuid(kept)) return Failure(Failure::Code::DatabaseNotUuid, {keptIn, kept.substr(0, 40)});
    const fs::path path = folder / FileName();
    bool missing = false;
    std::string uuid;
    // Any read failure other than absence is returned. Absence leads to Make with kept, so a
    // folder that lost its file gets the settings' UUID back.
    if (Failure failed = ReadUuid(path, uuid, missing); failed && !missing) return failed;
    if (missing) {
        if (Failure failed = Make(folder, path, kept)) return failed;
        // Reads the file again rather than trusting the written text, because after EEXIST the
        // file holds the other program's UUID.
        if (Failure failed = ReadUuid(path, uuid, missing)) return failed;
    }
    if (!IsUuid(uuid)) {
        std::string start = uuid.substr(0, 40);
        return Failure(Failure::Code::DatabaseNotUuid, {path.string(), start});
    }
    // Case apart, one UUID: the settings may have been written by hand.
    const auto lower = [](std::string text) {
        for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    if (!kept.empty() && lower(kept) != lower(uuid))
        return Failure(Failure::Code::DatabaseUuidDiffers, {path.string(), uuid, keptIn, kept});
    identity.name_ = name.empty() ? HostName() : std::move(name);
    identity.uuid_ = uuid;
    return {};
}
