/*
 * Runs the simulator from the command line: after parsing the options, it opens the
 * pseudo-terminal, prints its path, waits the configured delay, then streams chunks built from the
 * chosen source until they end or SIGINT/SIGTERM arrives. The signals stay blocked and are taken
 * synchronously, so the main thread polls for them between checks of the stream.
 */
#include "GaugeSimOptions.h"
#include "GaugeSimulator.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <exception>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using gauge_sim::GaugeSimulator;

// True when SIGINT or SIGTERM arrived within the timeout (none = forever).
bool WaitForStopSignal(const sigset_t &signals, std::optional<std::chrono::milliseconds> timeout) {
    if (!timeout) {
        // Retries while sigwaitinfo fails, as when another signal interrupts it, until one of the
        // stop signals is taken.
        while (sigwaitinfo(&signals, nullptr) < 0) {
        }
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + *timeout;
    for (;;) {
        // The wait is recomputed from the fixed deadline on each pass, so an interrupted wait does
        // not stretch the total timeout.
        const auto remaining = std::max<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now(), 0ns);
        const timespec wait{static_cast<time_t>(remaining.count() / 1'000'000'000),
                            static_cast<long>(remaining.count() % 1'000'000'000)};
        if (sigtimedwait(&signals, nullptr, &wait) > 0) return true;
        // EAGAIN means the time ran out; any other failure, such as an interruption, waits again.
        if (errno == EAGAIN) return false;
    }
}

std::vector<std::string> Chunks(const GaugeSimOptions &options) {
    std::vector<std::string> chunks;
    switch (options.source) {
        case GaugeSimOptions::Source::None: break;
        case GaugeSimOptions::Source::Readings:
            for (double diameter : options.readings) chunks.push_back(GaugeSimulator::FormatReading(diameter));
            break;
        case GaugeSimOptions::Source::Part:
            for (double diameter : GaugeSimulator::GeneratePart(options.partCount, options.seed))
                chunks.push_back(GaugeSimulator::FormatReading(diameter));
            break;
        case GaugeSimOptions::Source::Raw: chunks.push_back(options.raw); break;
        case GaugeSimOptions::Source::Burst: {
            std::mt19937 rng(options.seed);
            std::string burst;
            // Printable ASCII only, codes 32 to 126; the seeded generator makes the same seed give
            // the same burst.
            for (unsigned i = 0; i < options.burstCount; ++i) burst += static_cast<char>(' ' + rng() % 95);
            chunks.push_back(std::move(burst));
            break;
        }
    }
    return chunks;
}

int Run(const GaugeSimOptions &options) {
    // Taken synchronously with sigtimedwait; blocked before the stream thread
    // exists so that it inherits the mask and never takes them itself.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writes that would raise SIGPIPE then fail with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    GaugeSimulator simulator;
    // A burst goes out unpaced, all at once; every other source is paced at the given baud rate
    // with 11 bits per character.
    simulator.SetCharTime(
        options.source == GaugeSimOptions::Source::Burst ? 0ns : GaugeSimulator::CharTimeFor(options.baud, 11));
    // std::endl flushes, so a script reading stdout gets the path at once.
    std::cout << simulator.DevicePath() << std::endl;

    bool stopped = WaitForStopSignal(stopSignals, std::chrono::milliseconds(options.waitMs));
    if (!stopped) {
        std::vector<std::string> chunks = Chunks(options);
        if (chunks.empty()) {
            // Nothing to send: the line stays open until a stop signal, unless a hang-up was asked
            // for.
            if (!options.hangUp) stopped = WaitForStopSignal(stopSignals, std::nullopt);
        } else {
            simulator.StartStreaming(std::move(chunks), std::chrono::milliseconds(options.periodMs), options.loop);
            while (simulator.Streaming()) {
                // Checks for a stop signal every 50 ms while the stream runs.
                if (WaitForStopSignal(stopSignals, 50ms)) {
                    stopped = true;
                    simulator.StopStreaming();
                }
            }
            // A stream that ended early makes the program exit with 1 through main's handler.
            if (const std::string error = simulator.StreamingError(); !error.empty()) throw std::runtime_error(error);
        }
    }

    if (options.hangUp) simulator.HangUp();
    else if (!stopped) simulator.DrainOutput(5s);  // leaving closes the line: let the reader take the last bytes first
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    GaugeSimOptions options;
    try {
        // Bad options print the error and the usage and exit with 2; a help request prints the
        // usage and exits with 0.
        options = GaugeSimOptions::Parse(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const std::invalid_argument &error) {
        std::cerr << "gauge-sim: " << error.what() << "\n\n" << GaugeSimOptions::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << GaugeSimOptions::Usage();
        return 0;
    }
    try {
        return Run(options);
    } catch (const std::exception &error) {
        std::cerr << "gauge-sim: " << error.what() << '\n';
        return 1;
    }
}
