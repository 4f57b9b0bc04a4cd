#pragma once

#include <filesystem>
#include <string>

#include "Failure.h"

// Who the rows come from: the station's name (the station= setting, else
// the host name) and a UUID made once and kept in the records folder
// (station-uuid), so two stations of one name never mix on the server; the
// settings keep it too, so a folder copied to another PC, or a restore that
// lost it, does not decide the identity alone.
class StationIdentity {
public:
    // Reads the folder's UUID, or makes and keeps one (safely when two
    // programs start on one folder at once); why not when the folder cannot
    // keep it or its file holds no UUID.
    static Failure Load(const std::filesystem::path &folder, std::string name, StationIdentity &identity);
    // The same, cross-checked with the UUID the settings keep (kept, in the
    // file keptIn; empty when they keep none yet): a folder that lost its
    // UUID (a restore) is given the settings' again, so its rows go under
    // the identity they were sent with; settings that keep none take the
    // folder's (the caller keeps it there). Two different UUIDs mean the
    // folder or the settings were copied from another station: said, and
    // the identity is not used.
    static Failure Load(const std::filesystem::path &folder, std::string name, const std::string &kept,
                        const std::string &keptIn, StationIdentity &identity);

    const std::string &Name() const { return name_; }
    const std::string &Uuid() const { return uuid_; }

    static std::string HostName();
    static bool IsUuid(const std::string &text);
    static const char *FileName() { return "station-uuid"; }

private:
    std::string name_, uuid_;
};
