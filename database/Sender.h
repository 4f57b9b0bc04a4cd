#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ConnectionInfo.h"
#include "Deadline.h"
#include "Outbox.h"
#include "SenderStatus.h"
#include "StationIdentity.h"

class PgLink;

// Sends the records folder's rows to the server on a thread of its own, so
// a slow, stopped or unreachable server changes nothing for the reading
// path. After each commit the progress is synced to the folder; a crash at
// any moment leaves at most rows that are sent again and ignored by the
// server. While the server is away it tries again after 1 s, 2 s, 4 s … up
// to 30 s; once everything is confirmed it looks for new rows every second,
// or at once on Wake().
class Sender {
public:
    struct Options {
        std::filesystem::path folder;
        ConnectionInfo connection;
        StationIdentity station;
        // The host the rows are sent from, as the server records it beside
        // its address (empty: this host's name).
        std::string host;
        std::size_t readingsPerBatch = 50000;
        std::size_t partsPerBatch = 5000;
        // Called on the sender's thread after the status changed.
        std::function<void()> changed;
    };

    explicit Sender(Options options);
    ~Sender();
    Sender(const Sender &) = delete;
    Sender &operator=(const Sender &) = delete;

    void Start();
    // Ends any wait or query at once; the rows not confirmed stay in the outbox.
    void Stop();
    // New rows were recorded: look now rather than within the second.
    void Wake();
    // At the end of a run: sends what is waiting now for at most until, then
    // stops. True when a look begun after the call found everything
    // confirmed; false when the time ran out or the link was failing (the
    // rest goes at the next start).
    bool Finish(const Deadline &until);

    SenderStatus Status() const;

    static constexpr int kFirstPauseS = 1;
    static constexpr int kLongestPauseS = 30;

private:
    // The next batch of readings, sent on the second connection meanwhile.
    struct Ahead {
        Outbox::Batch batch;
        bool sent = false;
        std::thread thread;
        void Join() {
            if (thread.joinable()) thread.join();
        }
        ~Ahead() { Join(); }
    };

    void Run();
    // Starts sending the batch after this one on spare, when both are
    // readings; null when there is none such or spare is resting.
    std::unique_ptr<Ahead> Overlap(const OutboxProgress &progress, Outbox &outbox, const Outbox::Batch &batch,
                                   PgLink &spare, const Deadline &spareAgain);
    bool Prepare(PgLink &link, OutboxProgress &progress, bool &refused);
    bool Send(PgLink &link, Outbox::Batch &batch);
    // Records that the station sends from this host and says another host
    // that sent under its UUID lately.
    bool Seen(PgLink &link);
    // True when woken (or stopped) before the deadline.
    bool Pause(const Deadline &until, bool wakeable);
    void Update(const std::function<void(SenderStatus &)> &change);
    void Fail(const PgLink &link);
    // What the link heard beside the results, kept in the status.
    void Heard(PgLink &link);

    Options options_;
    int stopFd_ = -1;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable changed_;  // the status changed
    bool stopping_ = false;
    bool woken_ = false;
    SenderStatus status_;
};
