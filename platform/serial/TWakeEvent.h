#pragma once

// A manual-reset event a read can wait on together with the port: once Set,
// it stays signalled until Reset, so a stop can never be missed between two
// reads.
class TWakeEvent {
public:
    TWakeEvent();  // raises ESerialError when the system has no event left
    ~TWakeEvent();
    TWakeEvent(const TWakeEvent &) = delete;
    TWakeEvent &operator=(const TWakeEvent &) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until the event is set or timeoutMs have passed; true when set.
    bool Wait(unsigned long timeoutMs) const;
    int Fd() const { return fd_; }

private:
    int fd_;
};
