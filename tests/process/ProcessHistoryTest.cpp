#include "RecordKinds.h"
#include "ProcessFixture.h"
#include "ProcessHistory.h"

namespace {

using ProcessHistoryTest = ProcessFixture;

TEST_F(ProcessHistoryTest, LatestRevisionOfEachCompletePartInPartOrder) {
    PartRow left = Part(3, 10);
    left.complete = false;
    left.digits.resize(12);
    PartRow reopened = Part(4, 60, 200, 2);
    reopened.complete = false;
    reopened.digits.resize(5);
    WriteParts({Part(1, 50), Part(2, 50), Part(2, 60, 200, 2), left, Part(4, 10), reopened, Part(5, 0, 300)});
    const std::vector<ProcessPart> parts = ProcessHistory::Load(dir_);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].part, 1);
    EXPECT_EQ(parts[0].roundness, 250);  // 0.00250 mm
    EXPECT_EQ(parts[1].part, 2);
    EXPECT_EQ(parts[1].roundness, 300);  // revision 2
    EXPECT_EQ(parts[2].part, 5);
    EXPECT_EQ(parts[2].roundness, 0);
    EXPECT_EQ(parts[2].diameter, 149300000);  // 14.9300000 mm
    EXPECT_EQ(parts[0].tolerance, ProcessPart::kNotSet);
}

TEST_F(ProcessHistoryTest, ReadsTheOldHeaderAndTheNextFileInOrderWithLimits) {
    // Records of 1.1.0: the old header, no revision and no size limits.
    std::string old = Part(1, 20).Line();
    for (int column = 0; column < static_cast<int>(RecordKinds::Parts().Fields(RecordKinds::Parts().Versions()) -
                                                   RecordKinds::Parts().Fields(1));
         ++column)
        old.resize(old.rfind(','));
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "parts.csv") << Records::PartsHeader110() << '\n' << old << '\n';
    PartRow limited = Part(2, 40);
    Failure error;
    ASSERT_TRUE(Tolerance::Parse("0.0050", limited.tolerance, error));
    limited.sizeMinMm = "14.9100";
    limited.sizeMaxMm = "14.9300";
    WriteParts({limited}, "parts-2.csv");
    const std::vector<ProcessPart> parts = ProcessHistory::Load(dir_);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].roundness, 100);
    EXPECT_EQ(parts[1].roundness, 200);
    EXPECT_EQ(parts[1].tolerance, 500);
    EXPECT_EQ(parts[1].sizeMin, 149100000);
    EXPECT_EQ(parts[1].sizeMax, 149300000);
}

// Rows out of part order (a second file of earlier parts, a revision
// written before the one it replaces): each part's latest revision still
// decides, the later row on a tie, and a part whose latest is incomplete is
// left out.
TEST_F(ProcessHistoryTest, RowsOutOfPartOrderAreSortedBeforeTheLatestIsTaken) {
    PartRow reopened = Part(2, 70, 200, 3);
    reopened.complete = false;
    reopened.digits.resize(4);
    WriteParts({Part(6, 10), Part(4, 20, 200, 2), Part(4, 30), Part(2, 40), reopened, Part(3, 50)});
    WriteParts({Part(1, 60), Part(3, 80), Part(5, 90), Part(4, 25, 200, 2)}, "parts-2.csv");
    const std::vector<ProcessPart> parts = ProcessHistory::Load(dir_);
    std::vector<std::pair<long, long long>> seen;
    for (const ProcessPart &p : parts) seen.emplace_back(p.part, p.roundness);
    EXPECT_EQ(seen, (std::vector<std::pair<long, long long>>{{1, 300}, {3, 400}, {4, 125}, {5, 450}, {6, 50}}));
}

}  // namespace
