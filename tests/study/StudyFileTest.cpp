// A study's own CSV: written row by row as the station appends it, read back
// with its discards, refused with the line where it is broken.
#include <gtest/gtest.h>

#include "StudyFile.h"

namespace {

// 30 digits base + 7i mod (spread+1). With spread 4 the offsets cycle 0, 2, 4, 1, 3, so each
// offset occurs six times and the spread is exactly 4 steps.
std::vector<int> Digits(int base, int spread) {
    std::vector<int> digits;
    for (int i = 0; i < 30; ++i) digits.push_back(base + (i * 7) % (spread + 1));
    return digits;
}

// Study 4 matches the number that the tests give TrialLine and DiscardLine.
StudyFile::Setup Type1Setup() {
    StudyFile::Setup s;
    s.time = "2026-12-15T09:00:00.000+01:00";
    s.study = 4;
    s.type = 1;
    s.parts = "master, 14.925";  // a comma: quoted
    s.operators = {"=Wang"};     // a formula's sign: guarded
    s.trials = 3;
    s.referenceDiameter = 14.925L;
    s.referenceRoundness = 0.0005L;
    s.toleranceDiameter = 0.005L;
    s.toleranceRoundness = 0.0025L;
    return s;
}

// Trial 2 is written, discarded and written again. Only the re-measured trial may be read back, so
// two trials are expected, not three.
TEST(StudyFileTest, TrialsReadBackWithBothCharacteristicsAndDiscardsTakeTheLatestBack) {
    std::string text = StudyFile::Header() + "\n" + StudyFile::SetupLine(Type1Setup()) + "\n";
    const char *time = "2026-12-15T09:01:00.000+01:00";
    text += StudyFile::TrialLine(4, time, "master, 14.925", "=Wang", 1, Digits(250, 4)) + "\n";
    text += StudyFile::TrialLine(4, time, "master, 14.925", "=Wang", 2, Digits(251, 2)) + "\n";
    text += StudyFile::DiscardLine(4, time, "master, 14.925", "=Wang", 2) + "\n";
    text += StudyFile::TrialLine(4, time, "master, 14.925", "=Wang", 2, Digits(249, 5)) + "\n";

    StudyFile::Study study;
    StudyProblem problem;
    // Read returns true on success; on failure, problem holds the line and a reason that can be
    // said.
    ASSERT_TRUE(StudyFile::Read(text, study, problem)) << problem.line << ": " << problem.reason.Say();
    EXPECT_EQ(study.setup.parts, "master, 14.925");
    EXPECT_EQ(study.setup.operators, std::vector<std::string>{"=Wang"});
    EXPECT_EQ(*study.setup.toleranceRoundness, 0.0025L);
    ASSERT_EQ(study.trials.size(), 2u);
    // Digits 250 + (7i mod 5): 6 each of 0..4, mean 252 → 14.92520 mm; spread 4 steps → roundness 0.00020 mm.
    EXPECT_DOUBLE_EQ(static_cast<double>(study.trials[0].diameter.value), 14.9252);
    EXPECT_DOUBLE_EQ(static_cast<double>(study.trials[0].roundness.value), 0.0002);
    EXPECT_EQ(study.trials[1].diameter.trial, 2);
    // The re-measured trial 2 (249 + 7i mod 6: 5 steps apart), not the discarded one (2 steps).
    EXPECT_NEAR(static_cast<double>(study.trials[1].roundness.value), 0.00025, 1e-12);
    // The digits are kept as space-separated text, in the order they were written.
    EXPECT_EQ(study.trials[0].digits.substr(0, 11), "250 252 254");
}

TEST(StudyFileTest, BrokenFilesAreRefusedWithTheirLine) {
    const std::string head = StudyFile::Header() + "\n";
    const std::string setup = StudyFile::SetupLine(Type1Setup()) + "\n";
    const std::string trial = StudyFile::TrialLine(4, "t", "m", "A", 1, Digits(250, 3)) + "\n";
    struct Case {
        std::string text;
        long line;
    };
    for (const Case &c : {Case{head + trial, 2}, Case{head + setup + setup, 3},
                          Case{head + setup + StudyFile::DiscardLine(4, "t", "m", "A", 1) + "\n", 3},
                          Case{head + setup + "trial,t,4,,m,A,1,abc,0.1,,,,,,,\n", 3},
                          Case{head + setup + "trial,t,4,,m,A\n", 3}, Case{head, 0}}) {
        StudyFile::Study study;
        StudyProblem problem;
        EXPECT_FALSE(StudyFile::Read(c.text, study, problem)) << c.text;
        EXPECT_EQ(problem.line, c.line) << c.text << problem.reason.Say();
    }
}

}  // namespace
