#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

// Waits for a serial port to come back without polling hard: it tries to
// open the port whenever the folder of the port's path, or the folder its
// link points into, changes (inotify), and once a second besides, since a
// permission change or a node udev fixes up later sends no event there.
// A link is resolved afresh at each try, so an adapter that comes back as
// another ttyUSBn, or on another USB socket, is found.
class PortWaiter : public QObject {
public:
    // path gives the name the port is opened by, tryOpen opens it and says
    // whether that worked.
    PortWaiter(std::function<std::string()> path, std::function<bool()> tryOpen, QObject *parent = nullptr);

    // Begins waiting; the first try comes with the first change or tick.
    void Start();
    void Stop();
    bool Waiting() const { return waiting_; }

    static constexpr int kRetryMs = 1000;

private:
    void Watch();
    void TrySoon();
    void Try();

    std::function<std::string()> path_;
    std::function<bool()> tryOpen_;
    QFileSystemWatcher watcher_;
    QTimer retry_;
    QTimer soon_;
    // Where the port's link last pointed into; kept while the link is gone.
    std::string linkFolder_;
    bool waiting_ = false;
};
