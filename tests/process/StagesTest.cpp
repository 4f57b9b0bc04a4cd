/*
 * Tests Stages, which is read from and appended to stages.csv in the fixture's folder dir_, and
 * ProcessRecords' split of parts by stage. Load is given the first part of stage 1, which exists
 * even without a file. Each stage's first part then divides the parts into ranges, and EndOf gives
 * the next stage's first part, or -1 for the last stage.
 */
#include <fstream>

#include "ProcessFixture.h"
#include "ProcessRecords.h"
#include "Stages.h"

namespace {

using StagesTest = ProcessFixture;

TEST_F(StagesTest, HistoryWithoutStagesIsStageOneFromTheFirstPart) {
    // Without stages.csv there is one stage starting at the given part 17, and Of maps any part to
    // it, even one far beyond.
    const Stages stages = Stages::Load(dir_, 17);
    ASSERT_EQ(stages.All().size(), 1u);
    EXPECT_EQ(stages.Last().number, 1);
    EXPECT_EQ(stages.Last().firstPart, 17);
    EXPECT_EQ(stages.Of(17).number, 1);
    EXPECT_EQ(stages.Of(1000000).number, 1);
    EXPECT_EQ(stages.EndOf(stages.Last()), -1);
}

TEST_F(StagesTest, NewStagesAreKeptWithTheirReasonsAndSplitTheParts) {
    // Add returns a falsy result on success; the comma and quotes in the reason must survive the
    // CSV round trip.
    ASSERT_FALSE(Stages::Add(dir_, {2, 31, "2026-12-15T10:00:00.000+01:00", "wheel dressed, coarse \"B\""}));
    ASSERT_FALSE(Stages::Add(dir_, {3, 61, "2026-12-15T11:00:00.000+01:00", "=new batch"}));
    std::ifstream file(dir_ / "stages.csv");
    std::string header;
    std::getline(file, header);
    EXPECT_EQ(header, "stage,first_part,started,reason");

    const Stages stages = Stages::Load(dir_, 1);
    ASSERT_EQ(stages.All().size(), 3u);
    EXPECT_EQ(stages.Find(2)->reason, "wheel dressed, coarse \"B\"");
    EXPECT_EQ(stages.Find(3)->reason, "=new batch");  // the spreadsheet guard undone
    EXPECT_EQ(stages.Find(2)->started, "2026-12-15T10:00:00.000+01:00");
    EXPECT_EQ(stages.Of(30).number, 1);
    EXPECT_EQ(stages.Of(31).number, 2);
    EXPECT_EQ(stages.Of(60).number, 2);
    EXPECT_EQ(stages.Of(61).number, 3);
    // Stage 1 ends, exclusively, where stage 2 begins, at part 31.
    EXPECT_EQ(stages.EndOf(*stages.Find(1)), 31);
    EXPECT_EQ(stages.Find(4), nullptr);

    std::vector<PartRow> rows;
    for (long p = 1; p <= 70; ++p) rows.push_back(Part(p, 10));
    WriteParts(rows);
    const ProcessRecords records = ProcessRecords::Load(dir_);
    // Of the 70 parts, stage 1 holds 1–30, stage 2 holds 31–60, and the last stage, which has no
    // end, holds 61–70.
    EXPECT_EQ(records.PartsOf(*records.StageList().Find(1)).size(), 30u);
    EXPECT_EQ(records.PartsOf(*records.StageList().Find(2)).front().part, 31);
    EXPECT_EQ(records.PartsOf(*records.StageList().Find(2)).size(), 30u);
    EXPECT_EQ(records.PartsOf(records.StageList().Last()).size(), 10u);
}

TEST_F(StagesTest, ARowThatCannotBeReadIsSaidAndTheRestKept) {
    std::ofstream(dir_ / "stages.csv") << "stage,first_part,started,reason\n"
                                       << "2,31,2026-12-15T10:00:00.000+01:00,dressed\n"
                                       << "x,41,,bad\n"
                                       << "3,51,2026-12-15T11:00:00.000+01:00,torn";
    std::vector<Failure> problems;
    const Stages stages = Stages::Load(dir_, 1, &problems);
    EXPECT_EQ(stages.All().size(), 2u);
    EXPECT_EQ(problems, (std::vector<Failure>{Failure(Failure::Code::RowBadValue, {"stages.csv", "3", "stage", "x"}),
                                              Failure(Failure::Code::RowTorn, {"stages.csv", "4"})}));
}

}  // namespace
