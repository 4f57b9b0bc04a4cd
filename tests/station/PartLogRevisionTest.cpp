// The part log's revisions and verdicts, without a window: events told by
// hand, rows read back from the records folder with PartRecords.

#include <gtest/gtest.h>

#include "PartLog.h"
#include "PartRecords.h"
#include "Records.h"
#include "TempFolder.h"

namespace {

using Change = MeasurementEvents::Part::Change;

class PartLogRevisionTest : public testing::Test {
protected:
    // Diameters 14.9275, but 14.9300 at 42° and 14.9250 at 90°.
    static std::vector<int> Complete() {
        std::vector<int> digits(30, 275);
        digits[6] = 300;
        digits[14] = 250;
        return digits;
    }
    std::optional<PartRow> Tell(Change change, std::vector<int> digits) {
        MeasurementEvents::Part part;
        part.time = MeasurementEvents::Clock::now();
        part.change = change;
        part.digits = std::move(digits);
        return log.Hear(part);
    }
    // Every row of parts.csv as "part/revision/complete/verdict/reasons/size_max".
    std::vector<std::string> Rows() {
        records.Flush();
        std::vector<std::string> rows;
        PartRecords::Scan(folder.Path().string(), [&](const PartRecord &r) {
            rows.push_back(std::to_string(r.part) + "/" + std::to_string(r.revision) + "/" +
                           (r.complete ? "yes" : "no") + "/" + std::string(r.verdict) + "/" + std::string(r.reasons) +
                           "/" + std::string(r.sizeMax));
        });
        return rows;
    }

    TempFolder folder;
    Records records{folder.Path()};
    PartLog log{&records, 1, [](const Failure &) { return std::string("x"); }};
};

TEST_F(PartLogRevisionTest, APartReopenedAfterItsRowWasWrittenIsWrittenAgainAsTheNextRevision) {
    Limits limits;
    Limits::Refusal refusal;
    ASSERT_TRUE(Limits::Read("", "", "14.9299", limits, refusal));
    log.SetLimits(limits);
    std::vector<int> digits = Complete();
    ASSERT_TRUE(Tell(Change::Completed, digits));
    EXPECT_EQ(log.Verdict(), "FAIL");
    ASSERT_EQ(log.Judgement().Reasons().size(), 1u);
    EXPECT_EQ(log.Judgement().Reasons()[0].angleDeg, 42);

    // Discard twice before the part completes again: one new revision.
    digits.pop_back();
    EXPECT_FALSE(Tell(Change::Reopened, digits));
    EXPECT_EQ(log.Verdict(), "");
    digits.pop_back();
    EXPECT_FALSE(Tell(Change::Reopened, digits));
    EXPECT_EQ(log.Revision(), 2);
    // The part is measured again, this time within the limits.
    digits = Complete();
    digits[6] = 290;
    const std::optional<PartRow> second = Tell(Change::Completed, digits);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->revision, 2);
    EXPECT_EQ(log.Verdict(), "PASS");

    // Reopened again and left with 29 samples by New part: revision 3, not complete.
    digits.pop_back();
    Tell(Change::Reopened, digits);
    const std::optional<PartRow> third = Tell(Change::Left, digits);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->revision, 3);
    Tell(Change::Started, {});
    EXPECT_EQ(log.Revision(), 1);
    ASSERT_TRUE(Tell(Change::Completed, Complete()));

    const std::vector<std::string> expected = {
        "1/1/yes/FAIL/size_max/14.9299",
        "1/2/yes/PASS//14.9299",
        "1/3/no///14.9299",
        "2/1/yes/FAIL/size_max/14.9299",
    };
    EXPECT_EQ(Rows(), expected);
}

TEST_F(PartLogRevisionTest, DiscardingBeforeThePartWasWrittenKeepsItsRevision) {
    std::vector<int> digits = Complete();
    digits.resize(12);
    Tell(Change::Reopened, std::vector<int>(digits.begin(), digits.end() - 1));
    EXPECT_EQ(log.Revision(), 1);
    ASSERT_TRUE(Tell(Change::Completed, Complete()));
    EXPECT_EQ(log.Verdict(), "") << "no limit set: no verdict";
    EXPECT_EQ(Rows(), std::vector<std::string>{"1/1/yes///"});
}

}  // namespace
