#include <algorithm>
#include <cctype>
#include <regex>

#include "DatabaseLink.h"
#include "DemoSnapshot.h"
#include "ProcessStation.h"
#include "Reconnector.h"
#include "StationFixture.h"

namespace {

using gauge_sim::GaugeSimulator;

// Every listener of the window's events, and the station's: the station
// carries its database link (whose sender is running), the process owner
// hears the station's parts written.
enum class Piece { Window, Station, Reconnector, Process, Snapshot };

const char *Name(Piece piece) {
    switch (piece) {
        case Piece::Window: return "window";
        case Piece::Station: return "station";
        case Piece::Reconnector: return "reconnector";
        case Piece::Process: return "process";
        case Piece::Snapshot: return "snapshot";
    }
    return "?";
}

struct Order {
    std::vector<Piece> pieces;
};

std::string Describe(const testing::TestParamInfo<Order> &info) {
    std::string name;
    for (Piece piece : info.param.pieces) {
        std::string word = Name(piece);
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        name += (name.empty() ? "" : "Then") + word;
    }
    return name;
}

// Each piece first and last, and each two in both orders: the turns of
// one order and of its reverse (ten, not all 120).
std::vector<Order> Orders() {
    std::vector<Piece> pieces = {Piece::Window, Piece::Station, Piece::Reconnector, Piece::Process, Piece::Snapshot};
    std::vector<Order> orders;
    for (int direction = 0; direction < 2; ++direction) {
        for (std::size_t turn = 0; turn < pieces.size(); ++turn) {
            orders.push_back({pieces});
            std::rotate(pieces.begin(), pieces.begin() + 1, pieces.end());
        }
        std::reverse(pieces.begin(), pieces.end());
    }
    return orders;
}

// The window, its station and every other listener hear one another only
// through events: whichever goes first, while readings flow, the others go
// on safely and the part in progress reaches the records.
class DestructionOrderTest : public StationFixture, public testing::WithParamInterface<Order> {
protected:
    void TearDown() override {
        gauge.StopStreaming();
        Application->DestroyForms();
        snapshot.reset();
        process.reset();
        station.reset();
        reconnector.reset();
        StationFixture::TearDown();
    }

    void Destroy(Piece piece) {
        switch (piece) {
            case Piece::Window: Application->DestroyForms(); break;
            case Piece::Station: station.reset(); break;
            case Piece::Reconnector: reconnector.reset(); break;
            case Piece::Process: process.reset(); break;
            case Piece::Snapshot: snapshot.reset(); break;
        }
    }

    std::unique_ptr<Reconnector> reconnector;
    std::unique_ptr<ProcessStation> process;
    std::unique_ptr<DemoSnapshot> snapshot;
};

// The accepted rows of part 1 in readings.csv, and the samples column of its
// rows in parts.csv.
int AcceptedRows(const std::vector<std::string> &readings) {
    return static_cast<int>(std::count_if(readings.begin(), readings.end(), [](const std::string &line) {
        return line.rfind("1,", 0) == 0 && line.find(",accepted,") != std::string::npos;
    }));
}

std::vector<std::string> PartRows(const std::vector<std::string> &parts) {
    std::vector<std::string> rows;
    for (const std::string &line : parts)
        if (line.rfind("1,", 0) == 0) rows.push_back(line);
    return rows;
}

}  // namespace

TEST_P(DestructionOrderTest, ThePartInProgressIsWrittenWhateverGoesFirst) {
    // A server that is not there: the link's sender tries, waits and tries again.
    options.database = "host=" + (dir / "no-server").string() + " dbname=roundness";
    Open();
    ASSERT_NE(station->Database(), nullptr);
    ASSERT_TRUE(station->Database()->Active());
    reconnector = std::make_unique<Reconnector>(Form1);
    process = std::make_unique<ProcessStation>(Form1, *station);
    snapshot = std::make_unique<DemoSnapshot>(Form1, (dir / "demo.png").string(), std::chrono::minutes(10), [](int) {});
    CountReadings();
    // One sample in five readings, again and again: readings keep coming
    // while the pieces go, and the part stays in progress for seconds.
    std::vector<std::string> stream = {"14.9250\r\n", "14.9x\r\n", "14.9y\r\n", "14.9z\r\n", "14.9w\r\n"};
    gauge.StartStreaming(stream, std::chrono::milliseconds(2), true);
    ASSERT_TRUE(PumpUntil([&] { return handled >= 12; })) << Status();

    for (Piece piece : GetParam().pieces) {
        Destroy(piece);
        // Readings go on reaching whatever is left.
        const int before = handled;
        if (Form1) {
            ASSERT_TRUE(PumpUntil([&] { return handled >= before + 5; })) << Name(piece);
        }
    }
    gauge.StopStreaming();

    const std::vector<std::string> readings = Lines(Read(dir / "records" / "readings.csv"));
    const std::vector<std::string> parts = PartRows(Lines(Read(dir / "records" / "parts.csv")));
    const int samples = AcceptedRows(readings);
    ASSERT_GE(samples, 3);
    ASSERT_EQ(parts.size(), 1u) << "the part is written once";
    // part,id,started,finished,device,samples,complete,...
    const std::regex row(R"(1,,[^,]+,[^,]+,[^,]+,(\d+),(yes|no),.*)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(parts[0], match, row)) << parts[0];
    EXPECT_EQ(std::stoi(match[1]), samples) << "every sample the records got is in the part";
    EXPECT_EQ(match[2], samples == TMeasurement::MaxSamples ? "yes" : "no");
}

INSTANTIATE_TEST_SUITE_P(Orders, DestructionOrderTest, testing::ValuesIn(Orders()), Describe);
