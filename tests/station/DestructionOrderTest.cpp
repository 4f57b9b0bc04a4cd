#include <algorithm>
#include <cctype>
#include <regex>

#include "Reconnector.h"
#include "StationFixture.h"

namespace {

using gauge_sim::GaugeSimulator;

enum class Piece { Window, Station, Reconnector };

const char *Name(Piece piece) {
    switch (piece) {
        case Piece::Window: return "window";
        case Piece::Station: return "station";
        case Piece::Reconnector: return "reconnector";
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

std::vector<Order> AllOrders() {
    std::vector<Piece> pieces = {Piece::Window, Piece::Reconnector, Piece::Station};
    std::sort(pieces.begin(), pieces.end());
    std::vector<Order> orders;
    do orders.push_back({pieces});
    while (std::next_permutation(pieces.begin(), pieces.end()));
    return orders;
}

// The window, its station and its reconnector listen to one another only
// through the window's events: whichever goes first, while readings flow,
// the others go on safely and the part in progress reaches the records.
class DestructionOrderTest : public StationFixture, public testing::WithParamInterface<Order> {
protected:
    void TearDown() override {
        gauge.StopStreaming();
        Application->DestroyForms();
        station.reset();
        reconnector.reset();
        StationFixture::TearDown();
    }

    void Destroy(Piece piece) {
        switch (piece) {
            case Piece::Window: Application->DestroyForms(); break;
            case Piece::Station: station.reset(); break;
            case Piece::Reconnector: reconnector.reset(); break;
        }
    }

    std::unique_ptr<Reconnector> reconnector;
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
    Open();
    reconnector = std::make_unique<Reconnector>(Form1);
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

INSTANTIATE_TEST_SUITE_P(Orders, DestructionOrderTest, testing::ValuesIn(AllOrders()), Describe);
