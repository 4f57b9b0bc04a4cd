// The sender alone on a records folder, for the test that kills it:
//   database_sender_child FOLDER CONNINFO READINGS_PER_BATCH [--until-done]
// Prints "sending" when its first batch goes out and "up to date" once the
// server has everything; with --until-done it then ends with status 0.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "FailureInTests.h"
#include "Sender.h"

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FOLDER CONNINFO READINGS_PER_BATCH [--until-done]\n", argv[0]);
        return 2;
    }
    const bool untilDone = argc > 4 && std::strcmp(argv[4], "--until-done") == 0;
    Sender::Options options;
    options.folder = argv[1];
    options.connection = ConnectionInfo::Parse(argv[2]);
    if (const Failure failed = StationIdentity::Load(options.folder, "child", options.station)) {
        std::fprintf(stderr, "no station identity: %s\n", Words(failed).c_str());
        return 2;
    }
    options.readingsPerBatch = std::stoul(argv[3]);
    options.partsPerBatch = 50;
    std::atomic<bool> sending{false}, done{false};
    Sender *self = nullptr;
    options.changed = [&] {
        if (!self) return;
        const SenderStatus s = self->Status();
        if (s.link == SenderStatus::Link::Sending && !sending.exchange(true)) {
            std::printf("sending\n");
            std::fflush(stdout);
        }
        if (s.link == SenderStatus::Link::UpToDate && !s.readingsWaiting && !s.partsWaiting && !s.stagesWaiting &&
            !done.exchange(true)) {
            std::printf("up to date\n");
            std::fflush(stdout);
        }
        if (s.link == SenderStatus::Link::Failing) std::fprintf(stderr, "failing: %s\n", Words(s.detail).c_str());
    };
    Sender sender(options);
    self = &sender;
    sender.Start();
    while (!untilDone || !done) usleep(20000);
    sender.Stop();
    return 0;
}
