// `roundness --process-report`: the figures of a stage of the records, said
// without a port or a window.
#include <chrono>

#include "ChildProcess.h"
#include "ProcessFixture.h"
#include "BaselineReviews.h"
#include "Stages.h"

namespace {

using namespace std::chrono_literals;

class ProcessReportProgramTest : public ProcessFixture {
protected:
    struct Result {
        int exitCode;
        std::string out, err;
    };
    Result Run(std::vector<std::string> args) {
        args.insert(args.begin(), ROUNDNESS_BINARY);
        ChildProcess::Options options;
        // No display, a home of its own: nothing of the user's is read or written.
        options.environment = {{"DISPLAY", std::nullopt},
                               {"WAYLAND_DISPLAY", std::nullopt},
                               {"HOME", (dir_ / "home").string()},
                               {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                               {"XDG_DATA_HOME", (dir_ / "data").string()},
                               {"LC_ALL", "C.UTF-8"},
                               {"LANGUAGE", std::nullopt}};
        ChildProcess program(args, options);
        EXPECT_TRUE(program.Wait(60s));
        return {program.ExitCode(), program.Stdout(), program.Stderr()};
    }
    std::string Records() const { return (dir_ / "records").string(); }

    // 25 parts alternating 0.00200 / 0.00220 mm (centre 0.00210, σ within
    // 0.000177), then parts at 0.00225: above the centre line, within 1σ.
    // Their mean diameters alternate by about two gauge steps (a spread the
    // gauge resolves: limits), then stay at the upper: above the centre
    // line, within 1σ.
    void WriteDrift(long parts) {
        std::vector<PartRow> rows;
        for (long p = 1; p <= parts; ++p)
            rows.push_back(Part(p, p <= 25 ? (p % 2 ? 40 : 44) : 45, p <= 25 && p % 2 ? 199 : 201));
        const std::filesystem::path saved = dir_;
        dir_ = dir_ / "records";
        WriteParts(rows);
        dir_ = saved;
    }
};

TEST_F(ProcessReportProgramTest, FirstSignalAtThePartWhereTheRuleFirstHolds) {
    WriteDrift(40);
    const Result r = Run({"--process-report", "--records", Records(), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The diameter: eight in a row above the centre line, parts 26 ... 33. The
    // roundness: its base's Weibull 84.134 % quantile is 0.002204 mm, so four of
    // five beyond it (R3) at part 29 first.
    EXPECT_NE(r.out.find("\"roundness\": {\"n\": 40,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"signals\": [{\"part\": 33, \"rule\": \"R4\", \"side\": \"upper\"}"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"signals\": [{\"part\": 29, \"rule\": \"R3\", \"side\": \"upper\"}"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("\"part\": 28,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"stage\": 1, \"first_part\": 1,"), std::string::npos) << r.out;
    // Read only: the program opened no records of its own there.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "records" / "readings.csv"));
}

TEST_F(ProcessReportProgramTest, ANewBaselineIsTheLastStageAndTheEarlierStaysAtHand) {
    WriteDrift(60);
    ASSERT_FALSE(Stages::Add(dir_ / "records", {2, 41, "2026-12-15T10:00:00.000+01:00", "wheel dressed"}));
    const Result last = Run({"--process-report", "--records", Records(), "--json"});
    ASSERT_EQ(last.exitCode, 0) << last.err;
    EXPECT_NE(last.out.find("\"stage\": 2, \"first_part\": 41, \"started\": \"2026-12-15T10:00:00.000+01:00\", "
                            "\"reason\": \"wheel dressed\", \"parts\": 20,"),
              std::string::npos)
        << last.out;
    const Result first = Run({"--process-report", "--records", Records(), "--stage", "1"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("stage 1 from part 1: 40 complete parts"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("signals (part rule): 33 R4"), std::string::npos) << first.out;
}

// Without --json the figures are named in words, never by their JSON keys,
// for every characteristic with its fractions out of tolerance.
TEST_F(ProcessReportProgramTest, FiguresAreNamedInWordsNotKeys) {
    std::vector<PartRow> rows;
    for (long p = 1; p <= 40; ++p) {
        // Part 7's largest diameter above the largest size, part 8's smallest below the smallest.
        PartRow row = Part(p, 30 + static_cast<int>(p % 7), p == 8 ? 150 : 200 + static_cast<int>(p % 3));
        if (p == 7) row.digits[1] = 320;
        Failure error;
        ASSERT_TRUE(Tolerance::Parse("0.0060", row.tolerance, error));
        row.sizeMinMm = "14.9180";
        row.sizeMaxMm = "14.9260";
        rows.push_back(row);
    }
    const std::filesystem::path saved = dir_;
    dir_ = dir_ / "records";
    WriteParts(rows);
    dir_ = saved;
    const Result r = Run({"--process-report", "--records", Records()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char *said : {"\nRoundness\n", "\nMean diameter\n", "\nLargest diameter\n", "\nSmallest diameter\n",
                             "  Ppk (Weibull quantiles) ", "  Ppu (normal, s) ", "  Cpu (normal, σ within) ",
                             "  Cp (σ within) ", "  Ppk (overall s) ",
                             // Roundness within its tolerance; parts 7 and 8 out on size.
                             "out of tolerance: 0 of 40 parts (0 ppm); expected ",
                             "out of tolerance: 1 of 40 parts (25000 ppm); expected "})
        EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
    for (const char *key : {"ppk ", "ppu_normal", "cpu ", "cp ", "cpk ", "pp ", "_ppm", "diameter_max", "diameter_min"})
        EXPECT_EQ(r.out.find(std::string("  ") + key), std::string::npos) << key << "\n" << r.out;
    const Result json = Run({"--process-report", "--records", Records(), "--json"});
    EXPECT_NE(json.out.find("\"diameter_max\": {\"n\": 40,"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"observed_out\": 1, \"observed_ppm\": 25000, \"expected_ppm\": "), std::string::npos)
        << json.out;
}

TEST_F(ProcessReportProgramTest, TheBaseReviewIsReadBackAndListed) {
    // Part 10 at 0.0040 mm in a base of 0.0010 to 0.0014 mm; its mean
    // diameter 0.0011 mm above the others, which alternate by 0.0002 mm.
    std::vector<PartRow> rows;
    for (long p = 1; p <= 40; ++p)
        rows.push_back(Part(p, p == 10 ? 80 : 20 + 2 * (p % 5), p == 10 ? 210 : p % 2 ? 199 : 201));
    const std::filesystem::path saved = dir_;
    dir_ = dir_ / "records";
    WriteParts(rows);
    dir_ = saved;
    const Result before = Run({"--process-report", "--records", Records(), "--json"});
    ASSERT_EQ(before.exitCode, 0) << before.err;
    EXPECT_NE(before.out.find("\"limits_method\": \"weibull-quantile\""), std::string::npos) << before.out;
    EXPECT_NE(before.out.find("\"limits_status\": \"review\""), std::string::npos) << before.out;
    EXPECT_NE(before.out.find("\"base_signals\": [{\"part\": 10, \"rule\": \"R1\", \"side\": \"upper\"}"),
              std::string::npos)
        << before.out;

    ASSERT_FALSE(BaselineReviews::Append(dir_ / "records",
                                         {1, 10, true, "dirt on the part, cleaned", "2026-12-15T10:00:00.000+01:00"}));
    // A row of another program's making is left out and said; the rest is read.
    std::ofstream(dir_ / "records" / "baseline-reviews.csv", std::ios::app) << "1,x,exclude,,\n";
    const Result after = Run({"--process-report", "--records", Records(), "--json"});
    ASSERT_EQ(after.exitCode, 0) << after.err;
    EXPECT_NE(after.out.find("\"limits_status\": \"frozen\""), std::string::npos) << after.out;
    EXPECT_NE(after.out.find("\"base_signals\": [], \"excluded\": [10]"), std::string::npos) << after.out;
    EXPECT_NE(after.err.find("left out: baseline-reviews.csv:3"), std::string::npos) << after.err;
    const Result words = Run({"--process-report", "--records", Records()});
    EXPECT_NE(words.out.find("part 10 excluded from the base (dirt on the part, cleaned), "
                             "2026-12-15T10:00:00.000+01:00"),
              std::string::npos)
        << words.out;
}

TEST_F(ProcessReportProgramTest, WordsForWhatCannotBeReported) {
    WriteDrift(12);
    struct Row {
        std::vector<std::string> args;
        int exitCode;
        const char *says;
    };
    const std::vector<Row> rows = {
        {{"--process-report", "--records", (dir_ / "none").string()}, 1, "no records folder"},
        {{"--process-report", "--records", Records(), "--stage", "3"}, 1, "no stage 3 in"},
        {{"--process-report", "--records", Records(), "--stage", "x"}, 2, "option '--stage' needs a stage number"},
        {{"--json"}, 2, "only work with '--process-report'"},
        {{"--process-report", "--no-records"}, 2, "exclude each other"},
    };
    for (const Row &row : rows) {
        const Result r = Run(row.args);
        EXPECT_EQ(r.exitCode, row.exitCode) << row.says;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
    }
    const Result twelve = Run({"--process-report", "--records", Records()});
    EXPECT_EQ(twelve.exitCode, 0);
    EXPECT_NE(twelve.out.find("capability needs 30 parts: 12 so far"), std::string::npos) << twelve.out;
}

}  // namespace

namespace {

// Whatever bytes the records hold (a reason in Latin-1, a torn character),
// --json is valid UTF-8 and valid JSON: Python's strict decoder takes it.
TEST_F(ProcessReportProgramTest, JsonIsValidUtf8WhateverTheRecordsHold) {
    WriteDrift(30);
    ASSERT_FALSE(Stages::Add(dir_ / "records", {2, 26, "2026-12-15T10:00:00.000+01:00",
                                                "Scheibe gewechselt, Gr\xF6\xDF"
                                                "e 3 \xE2\x82 \xED\xA0\x80 \xE2\x82\xAC"}));
    const Result r = Run({"--process-report", "--records", Records(), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"reason\": \"Scheibe gewechselt, Gr\\ufffd\\ufffde 3 \\ufffd\\ufffd \\ufffd\\ufffd\\ufffd "
                         "\xE2\x82\xAC\""),
              std::string::npos)
        << r.out;
    const std::filesystem::path json = dir_ / "report.json";
    std::ofstream(json, std::ios::binary) << r.out;
    ChildProcess python(
        {"python3", "-c", "import json, sys; json.loads(open(sys.argv[1], 'rb').read().decode('utf-8', 'strict'))",
         json.string()},
        {});
    ASSERT_TRUE(python.Wait(60s));
    EXPECT_EQ(python.ExitCode(), 0) << python.Stderr();
}

}  // namespace
