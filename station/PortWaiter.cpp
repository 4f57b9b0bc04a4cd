#include "PortWaiter.h"

#include <filesystem>

namespace {
namespace fs = std::filesystem;

// The folder a node would appear in, or the nearest one that exists: udev
// removes /dev/serial/by-id with the last adapter.
std::string ExistingFolder(fs::path folder) {
    std::error_code error;
    while (!folder.empty() && !fs::is_directory(folder, error)) {
        if (folder == folder.parent_path()) return {};
        folder = folder.parent_path();
    }
    return folder.string();
}
}  // namespace

PortWaiter::PortWaiter(std::function<std::string()> path, std::function<bool()> tryOpen, QObject *parent)
    : QObject(parent), path_(std::move(path)), tryOpen_(std::move(tryOpen)) {
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &PortWaiter::Try);
    // A burst of changes (a node and its links) gives one try.
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, &PortWaiter::Try);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &PortWaiter::TrySoon);
}

void PortWaiter::Start() {
    waiting_ = true;
    Watch();
    retry_.start();
}

void PortWaiter::Stop() {
    waiting_ = false;
    retry_.stop();
    soon_.stop();
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
}

void PortWaiter::Watch() {
    const fs::path path(path_());
    std::error_code error;
    if (fs::is_symlink(path, error)) {
        fs::path target = fs::read_symlink(path, error);
        if (!error) {
            if (target.is_relative()) target = path.parent_path() / target;
            linkFolder_ = target.lexically_normal().parent_path().string();
        }
    }
    QStringList folders;
    for (const std::string &folder : {ExistingFolder(path.parent_path()), ExistingFolder(linkFolder_)}) {
        const QString f = QString::fromStdString(folder);
        if (!f.isEmpty() && !folders.contains(f)) folders << f;
    }
    const QStringList watched = watcher_.directories();
    for (const QString &f : watched)
        if (!folders.contains(f)) watcher_.removePath(f);
    for (const QString &f : folders)
        if (!watched.contains(f)) watcher_.addPath(f);
}

void PortWaiter::TrySoon() {
    if (waiting_ && !soon_.isActive()) soon_.start();
}

void PortWaiter::Try() {
    if (!waiting_) return;
    if (tryOpen_()) {
        Stop();
        return;
    }
    // The nearest folder may have come back, or the link point elsewhere.
    Watch();
}
