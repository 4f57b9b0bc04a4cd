// Feeds arbitrary gauge traffic to the measurement: the input is cut into
// packets at each line feed, and each packet ends at its first zero byte as
// the reader hands it over.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "TMeasurement.h"
#include "TRecordingCanvas.h"

// Each input is one fresh run: a new TMeasurement and recording canvas are fed packet after
// packet, with the count and radii checked after each packet.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    TMeasurement m;
    TRecordingCanvas canvas;
    const char *p = reinterpret_cast<const char *>(data);
    const char *end = p + size;
    int accepted = 0;
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        // Each packet keeps its line feed, and the last packet may have none.
        const char *stop = nl ? nl + 1 : end;
        const std::string raw(p, stop);
        p = stop;
        // Building from c_str() drops everything in raw after its first zero byte.
        const AnsiString packet(raw.c_str());
        const int before = m.SampleCount;
        // The call count before the packet shows whether this packet drew anything.
        const auto calls = canvas.Calls.size();
        const auto r = m.PacketReceived(packet, canvas);
        switch (r.outcome) {
            case TMeasurement::Outcome::Accepted:
                ++accepted;
                Check(m.SampleCount == before + 1, "an accepted reading is counted once");
                Check(canvas.Calls.size() > calls, "an accepted reading is drawn");
                break;
            case TMeasurement::Outcome::Rejected:
                Check(m.SampleCount == before, "a rejected reading is not counted");
                Check(canvas.Calls.size() == calls, "a rejected reading draws nothing");
                Check(!r.message.IsEmpty(), "a rejection says why");
                break;
            case TMeasurement::Outcome::Ignored:
                // Ignoring is allowed only once the part already holds MaxSamples readings.
                Check(before >= TMeasurement::MaxSamples, "only readings past the 30th are ignored");
                Check(canvas.Calls.size() == calls, "an ignored reading draws nothing");
                break;
        }
        Check(m.AcceptedSamples() >= 0 && m.AcceptedSamples() <= TMeasurement::MaxSamples, "count within 0..30");
        Check(m.AcceptedSamples() == accepted, "the count is the accepted readings");
        if (accepted > 0) {
            const double slack = 1e-12;
            Check(m.MinRadius <= m.MaxRadius, "min <= max");
            Check(m.MinRadius - slack <= m.AverageRadius && m.AverageRadius <= m.MaxRadius + slack,
                  "min <= average <= max");
            Check(m.MinRadius >= 7.44505 - slack && m.MaxRadius <= 7.49995 + slack, "radii of decodable readings");
        }
        (void)TMeasurement::Visible(r.message);
    }
    AnsiString text;
    // Roundness must report success exactly when at least one reading was accepted.
    Check(m.Roundness(text) == (accepted > 0), "roundness only with a sample");
    // The draw calls run on the final state, even with no readings, so an empty or partial part is
    // exercised too.
    m.DrawMaxLine(canvas);
    m.DrawMinLine(canvas);
    m.DrawAverageLine(canvas);
    m.DrawPolarPlot(canvas);
    return 0;
}
