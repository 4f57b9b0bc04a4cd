// Every kind of record, from the writer through each reader to the server:
// one description makes all of them, so a row written is read back alike
// everywhere and lands in the database column for column.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "CsvFile.h"
#include "DatabaseTestSupport.h"
#include "ServerFixture.h"
#include "Outbox.h"
#include "PartRecords.h"
#include "PostgresServer.h"
#include "ProcessHistory.h"
#include "ProcessRecords.h"
#include "ProcessReportCommand.h"
#include "RecordKinds.h"
#include "RecordReader.h"
#include "Records.h"
#include "Schema.h"
#include "StageLimitsLog.h"
#include "Stages.h"
#include "StudyFile.h"
#include "StudyRecords.h"

namespace fs = std::filesystem;
using namespace DatabaseTest;

namespace {

class RecordKindsTest : public ServerFixture {};

const char *const kTime = "2026-12-15T09:14:37.123+01:00";

// A complete part whose 30 diameters scatter with the part number.
PartRow CompletePart(long number) {
    PartRow row;
    row.part = number;
    row.id = "P" + std::to_string(number);
    row.started = row.finished = kTime;
    row.device = "/dev/ttyUSB0";
    row.complete = true;
    for (int i = 0; i < 30; ++i) row.digits.push_back(200 + static_cast<int>((number * 37 + i * 11) % 60));
    Limits limits;
    Tolerance tolerance;
    Failure why;
    Tolerance::Parse("0.00500", tolerance, why);
    limits.Set(tolerance, 149200, 149300);
    row.Judge(limits);
    return row;
}

// 30 digits about `base`, so each trial has its own diameter and roundness.
std::vector<int> StudyDigits(int base) {
    std::vector<int> digits;
    for (int i = 0; i < 30; ++i) digits.push_back(base + (i * 7) % 5);
    return digits;
}

// Two gauge studies as the station writes them. Study 1 (type 2): every
// trial of 2 parts × 2 operators × 2 trials, two of them taken back one
// after the other and measured again, and one trial written twice and taken
// back once (the earlier row counts); texts to be guarded. Study 2 (type 1):
// its set-up only, left before its first placement.
void WriteStudies(const fs::path &folder) {
    StudyRecords first(folder, StudyRecords::NextNumber(folder));
    ASSERT_EQ(first.Study(), 1);
    StudyFile::Setup setup;
    setup.time = kTime;
    setup.type = 2;
    setup.parts = "2";
    setup.operators = {"=Wang", "Lee"};
    setup.trials = 2;
    setup.toleranceDiameter = 0.005L;
    setup.toleranceRoundness = 0.0025L;
    setup.alpha = 0.25L;
    setup.plan = "1/=Wang/1 2/=Wang/1 1/Lee/1 2/Lee/1 2/=Wang/2 1/=Wang/2 2/Lee/2 1/Lee/2";
    ASSERT_FALSE(first.Setup(setup));
    int base = 240;
    for (const int trial : {1, 2})
        for (const char *op : {"=Wang", "Lee"})
            for (const char *part : {"1", "2"}) {
                ASSERT_FALSE(first.Trial(kTime, part, op, trial, StudyDigits(base += 2)));
                if (trial == 1 && std::string(op) == "Lee" && std::string(part) == "2") {
                    // Discard last trial, twice: both are measured again.
                    ASSERT_FALSE(first.Discard(kTime, "2", "Lee", 1));
                    ASSERT_FALSE(first.Discard(kTime, "1", "Lee", 1));
                    ASSERT_FALSE(first.Trial(kTime, "1", "Lee", 1, StudyDigits(base += 2)));
                    ASSERT_FALSE(first.Trial(kTime, "2", "Lee", 1, StudyDigits(base += 2)));
                }
            }
    ASSERT_FALSE(first.Trial(kTime, "1", "Lee", 2, StudyDigits(base += 2)));
    ASSERT_FALSE(first.Discard(kTime, "1", "Lee", 2));

    StudyRecords second(folder, StudyRecords::NextNumber(folder));
    ASSERT_EQ(second.Study(), 2);
    StudyFile::Setup master;
    master.time = kTime;
    master.parts = "M, 14.925";
    master.operators = {"Lin"};
    master.trials = 25;
    master.referenceDiameter = 14.925L;
    master.referenceRoundness = 0.0001L;
    master.toleranceDiameter = 0.005L;
    master.toleranceRoundness = 0.0025L;
    master.plan = "M/Lin/1";
    ASSERT_FALSE(second.Setup(master));
}

// A folder with every kind, in every file a station writes: parts.csv of
// 1.1.0 (so new parts go to parts-2.csv), a stages.csv of another program
// (so stages go to stages-2.csv), stage 1 with frozen limits and stage 2
// with preliminary ones, readings of every status and texts to be guarded.
void WriteEveryKind(const fs::path &folder) {
    PartRow old = CompletePart(1);
    std::string oldLine = old.Line();
    // 1.1.0's row: the same columns without the last five.
    for (int i = 0; i < static_cast<int>(RecordKinds::Parts().Fields(RecordKinds::Parts().Versions()) -
                                         RecordKinds::Parts().Fields(1));
         ++i)
        oldLine.erase(oldLine.rfind(','));
    std::ofstream(folder / "parts.csv") << Records::PartsHeader110() << '\n' << oldLine << '\n';
    std::ofstream(folder / "stages.csv") << "Stufe;Erstes Teil\n1;1\n";

    Records records(folder);
    // As the station keeps them: brought up to the records after every part.
    StageLimitsLog log(folder);
    for (long part = 2; part <= 42; ++part) {
        PartRow row = CompletePart(part);
        if (part == 7) {
            row.id = "=HYPERLINK(\"x\"),\ttab";
            row.processSignals = "roundness:R1;diameter:R4";
        }
        if (part == 9) {
            // Left after 2 samples, then measured again as revision 2.
            PartRow left = row;
            left.complete = false;
            left.digits.resize(2);
            left.Judge(Limits());
            records.Add(left);
            row.revision = 2;
        }
        records.Add(row);
        for (ReadingRow::Status status : {ReadingRow::Status::Accepted, ReadingRow::Status::Rejected,
                                          ReadingRow::Status::Ignored, ReadingRow::Status::Discarded}) {
            ReadingRow reading;
            reading.part = part;
            reading.time = kTime;
            reading.index = status == ReadingRow::Status::Accepted || status == ReadingRow::Status::Discarded ? 3 : 0;
            reading.text = status == ReadingRow::Status::Rejected ? "-14.92,\"5\"" : "14.9250";
            reading.digits = 250;
            reading.status = status;
            reading.message = status == ReadingRow::Status::Rejected ? "not a number: \"-14.92,5\"" : "";
            records.Add(reading);
        }
        if (part == 30) {
            ASSERT_FALSE(Stages::Add(folder, {2, 31, kTime, "wheel dressed, \"new\" batch"}));
        }
        const ProcessRecords process = ProcessRecords::Load(folder);
        ASSERT_EQ(process.Problems(), std::vector<Failure>{});
        ASSERT_FALSE(log.Update(process, process.StageList().Of(part)));
    }
    ASSERT_FALSE(records.Error());
    WriteStudies(folder);
}

// A number of a characteristic in the process report's JSON.
std::string JsonNumber(const std::string &json, const std::string &characteristic, const std::string &name) {
    const std::size_t at = json.find("\"" + characteristic + "\": {");
    std::smatch match;
    const std::string rest = json.substr(at);
    if (at == std::string::npos || !std::regex_search(rest, match, std::regex("\"" + name + "\": ([^,}]+)")))
        return "missing";
    return match[1];
}

}  // namespace

TEST_F(RecordKindsTest, EveryKindWrittenIsReadBackByEachReaderAndFoundInTheDatabaseColumnForColumn) {
    TempFolder folder;
    WriteEveryKind(folder.Path());
    ASSERT_TRUE(fs::exists(folder.Path() / "parts-2.csv"));
    ASSERT_TRUE(fs::exists(folder.Path() / "stages-2.csv"));

    // The parts' reader: both headers, the latest revision, texts unguarded.
    std::vector<PartRecords::Skipped> skipped;
    const std::vector<PartResult> parts = PartRecords::Latest(folder.Path(), &skipped);
    EXPECT_TRUE(skipped.empty());
    ASSERT_EQ(parts.size(), 42u);
    EXPECT_EQ(parts[0].file, "parts.csv");
    EXPECT_EQ(parts[0].revision, 1);
    EXPECT_EQ(parts[0].sizeMin, "");
    EXPECT_EQ(parts[1].file, "parts-2.csv");
    EXPECT_EQ(parts[1].sizeMin, "14.9200");
    EXPECT_EQ(parts[6].id, "=HYPERLINK(\"x\"),\ttab");
    EXPECT_EQ(parts[6].processSignals, "roundness:R1;diameter:R4");
    EXPECT_EQ(parts[8].revision, 2);
    EXPECT_TRUE(parts[8].complete);
    EXPECT_EQ(parts[8].diameters.size(), 30u);
    // The process view's reader and the stages' reader.
    std::vector<Failure> problems;
    EXPECT_EQ(ProcessHistory::Load(folder.Path(), &problems).size(), 42u);
    EXPECT_TRUE(problems.empty());
    const Stages stages = Stages::Load(folder.Path(), 1, &problems);
    ASSERT_EQ(stages.All().size(), 2u);
    EXPECT_EQ(stages.All()[1].reason, "wheel dressed, \"new\" batch");
    EXPECT_TRUE(problems.empty());
    // The limits' reader: what was written is what it finds, so nothing is written again.
    const std::string limits = ReadFile(folder.Path() / "stage-limits.csv");
    EXPECT_FALSE(StageLimitsLog(folder.Path()).Update(ProcessRecords::Load(folder.Path())));
    EXPECT_EQ(ReadFile(folder.Path() / "stage-limits.csv"), limits);

    // The outbox to a real server: every row of every file, column for column.
    Sender sender(Options(folder.Path(), Admin()));
    sender.Start();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail << sender.Status().lastSkipped;
    EXPECT_EQ(sender.Status().skipped, 0) << sender.Status().lastSkipped;
    EXPECT_EQ(Differences(Admin(), folder.Path(), sender.Status().stationUuid), "");
    EXPECT_EQ(Sql("SELECT file, file_number, stage, first_part FROM stages_latest"), "stages-2.csv|2|2|31");
    EXPECT_EQ(Sql("SELECT count(*) FROM parts WHERE file_number = 2"), "42");
    EXPECT_EQ(Sql("SELECT revision, samples FROM parts_latest WHERE part = 9"), "2|30");
    EXPECT_EQ(Sql("SELECT count(*) FROM readings"), std::to_string(41 * 4));

    // The studies: each row, and the trials that count are those the study's reader finds.
    EXPECT_EQ(Sql("SELECT string_agg(file || ' ' || file_number || ' ' || count, ', ') FROM (SELECT file, "
                  "file_number, count(*) FROM study_rows GROUP BY 1, 2 ORDER BY 1) s"),
              "studies/study-1.csv 1 15, studies/study-2.csv 2 1");
    for (const long number : {1L, 2L}) {
        StudyFile::Study study;
        StudyProblem problem;
        ASSERT_TRUE(StudyFile::Read(ReadFile(folder.Path() / "studies" / ("study-" + std::to_string(number) + ".csv")),
                                    study, problem))
            << problem.line << ": " << problem.reason.Say();
        std::string trials;
        for (const StudyFile::Trial &t : study.trials) {
            char values[80];
            std::snprintf(values, sizeof values, "%.5Lf %.5Lf", t.diameter.value, t.roundness.value);
            trials += (trials.empty() ? "" : "\n") + t.diameter.part + "|" + t.diameter.op + "|" +
                      std::to_string(t.diameter.trial) + "|" + values;
        }
        EXPECT_EQ(Sql("SELECT string_agg(part || '|' || operator || '|' || trial || '|' || diameter_mm || ' ' || "
                      "roundness_mm, E'\\n' ORDER BY line) FROM study_trials WHERE study = " +
                      std::to_string(number)),
                  trials);
        EXPECT_EQ(study.trials.size(), number == 1 ? 8u : 0u);
    }
    EXPECT_EQ(
        Sql("SELECT type, part, operator, trial, alpha, plan FROM study_rows WHERE record = 'setup' AND study = 1"),
        "2|2|=Wang;Lee|2|0.25|1/=Wang/1 2/=Wang/1 1/Lee/1 2/Lee/1 2/=Wang/2 1/=Wang/2 2/Lee/2 1/Lee/2");
    EXPECT_EQ(Sql("SELECT part, reference_diameter_mm, alpha FROM study_rows WHERE study = 2"),
              "M, 14.925|14.92500|0.05");

    // The README's query of the studies: each operator's trials that count, of those planned.
    const std::string readme = ReadFile(fs::path(ROUNDNESS_SOURCE_DIR) / "README.md");
    const std::string marker = "<!-- query: study trials by operator -->\n```sql\n";
    const std::size_t start = readme.find(marker);
    ASSERT_NE(start, std::string::npos);
    const std::string query =
        readme.substr(start + marker.size(), readme.find("```", start + marker.size()) - start - marker.size());
    std::vector<std::string> byOperator;
    std::istringstream result(Sql(query));
    for (std::string line; std::getline(result, line);) {
        // Station, study, type, parts, operator, trials, planned: the means and times after them vary.
        std::string fields;
        int bars = 0;
        for (const char c : line) {
            if (c == '|' && ++bars == 7) break;
            fields += c;
        }
        byOperator.push_back(fields);
    }
    std::sort(byOperator.begin(), byOperator.end());
    EXPECT_EQ(byOperator, (std::vector<std::string>{"test-station|1|2|2|=Wang|4|4", "test-station|1|2|2|Lee|4|4"}));

    // Sent again from the start, nothing arrives twice.
    sender.Stop();
    fs::remove(folder.Path() / OutboxProgress::FileName());
    Sender again(Options(folder.Path(), Admin()));
    again.Start();
    ASSERT_TRUE(WaitCaughtUp(again)) << again.Status().detail;
    EXPECT_EQ(again.Status().sentRows, sender.Status().sentRows) << "every row was sent again";
    EXPECT_EQ(Differences(Admin(), folder.Path(), again.Status().stationUuid), "");
    EXPECT_EQ(Sql("SELECT count(*) FROM study_trials"), "8");
}

TEST_F(RecordKindsTest, AStagesLimitsInTheDatabaseAreTheProcessReports) {
    TempFolder folder;
    WriteEveryKind(folder.Path());
    Sender sender(Options(folder.Path(), Admin()));
    sender.Start();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;

    struct Case {
        int stage;
        const char *status;
    };
    for (const Case c : {Case{1, "frozen"}, Case{2, "preliminary"}}) {
        std::ostringstream json, err;
        ASSERT_EQ(ProcessReportCommand(folder.Path(), c.stage, true, json, err), 0) << err.str();
        for (const char *characteristic : {"roundness", "diameter"}) {
            SCOPED_TRACE(std::to_string(c.stage) + " " + characteristic);
            const auto j = [&](const char *name) { return JsonNumber(json.str(), characteristic, name); };
            const std::string row = Sql("SELECT status, method, base_parts, base_first_part, cl_mm = " + j("cl") +
                                        ", ucl_mm = " + j("ucl") + ", lcl_mm IS NOT DISTINCT FROM " + j("lcl") +
                                        "::numeric, mr_bar_mm = " + j("mr_bar") + ", mr_ucl_mm = " + j("mr_ucl") +
                                        // The limits' σ within is the base's (the stage's own is for capability).
                                        ", sigma_within_mm = " + j("base_sigma_within") +
                                        " FROM stage_limits_latest WHERE stage = " + std::to_string(c.stage) +
                                        " AND characteristic = '" + characteristic + "'");
            std::string method = j("limits_method");
            method.erase(std::remove(method.begin(), method.end(), '"'), method.end());
            EXPECT_EQ(row, std::string(c.status) + "|" + method + "|" + j("limits_from") + "|" +
                               (c.stage == 1 ? "1" : "31") + "|t|t|t|t|t|t");
            EXPECT_EQ(j("preliminary"), c.stage == 1 ? "false" : "true");
        }
    }
    // Stage 2's preliminary limits moved with each of its parts from the
    // tenth on: each was a row, and the latest is what the report says.
    EXPECT_EQ(Sql("SELECT count(*) FROM stage_limits WHERE stage = 2 AND characteristic = 'roundness'"), "3");
    // Stage 1's: preliminary from its 10th part to its 24th, then frozen at its 25th, then no more.
    EXPECT_EQ(Sql("SELECT count(*), count(*) FILTER (WHERE status = 'frozen') FROM stage_limits WHERE stage = 1 AND "
                  "characteristic = 'diameter'"),
              "16|1");
}

TEST(RecordKindsReadBack, AValueItsColumnCannotHoldIsABadRowNamedByEveryReader) {
    struct Case {
        std::string file, header, row, word;
    };
    const std::string parts = Records::PartsHeader();
    const std::string good = CompletePart(5).Line();
    const auto partWith = [&](const std::string &column, const std::string &value) {
        std::vector<std::string> fields(1);
        for (const char c : good) {
            if (c == ',') fields.emplace_back();
            else fields.back() += c;
        }
        fields[RecordKinds::Parts().At(column)] = value;
        std::string line;
        for (const std::string &f : fields) line += (line.empty() ? "" : ",") + f;
        return line;
    };
    const std::string stages = Stages::Header();
    const std::string readings = Records::ReadingsHeader();
    const std::vector<Case> cases = {
        {"parts.csv", parts, partWith("part", "92233720368547758080"), "part '92233720368547758080'"},
        {"parts.csv", parts, partWith("roundness_mm", "-0.00100"), "roundness_mm '-0.00100'"},
        {"parts.csv", parts, partWith("roundness_mm", "92233720368547.75809"), "roundness_mm '92233720368547.75809'"},
        {"parts.csv", parts, partWith("avg_radius_mm", "7.4625x"), "avg_radius_mm '7.4625x'"},
        {"parts.csv", parts, partWith("samples", "31"), "samples '31'"},
        {"parts.csv", parts, partWith("revision", "0"), "revision '0'"},
        {"parts.csv", parts, partWith("d05", "14.92501"), "d05 '14.92501'"},
        {"parts.csv", parts, good + ",extra", "54 fields where 53 belong"},
        {"stages.csv", stages, "2147483648,31,2026-12-15T09:14:37.123+01:00,x", "stage '2147483648'"},
        {"stages.csv", stages, "2,-31,2026-12-15T09:14:37.123+01:00,x", "first_part '-31'"},
        {"stages.csv", stages, "2,31,yesterday,x", "started 'yesterday'"},
        {"readings.csv", readings, "3,2026-12-15T09:14:37.123+01:00,31,186,14.9250,14.9250,accepted,", "index '31'"},
        {"readings.csv", readings, "3,2026-12-15T09:14:37.123+01:00,,,x,,forged,", "status 'forged'"},
        // α as an exponent (what a study's file once held for α below 0.0001), a study 0.
        {"studies/study-3.csv", StudyFile::Header(),
         "setup,2026-12-15T09:14:37.123+01:00,3,3,2,Lin,2,,,,,,0.00500,,1e-05,1/Lin/1", "alpha '1e-05'"},
        {"studies/study-3.csv", StudyFile::Header(),
         "setup,2026-12-15T09:14:37.123+01:00,0,3,2,Lin,2,,,,,,0.00500,,0.05,1/Lin/1", "study '0'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        TempFolder folder;
        fs::create_directories((folder.Path() / c.file).parent_path());
        std::ofstream(folder.Path() / c.file) << c.header << '\n' << c.row << '\n';
        // Every reader names the row alike.
        const std::vector<std::string> word{c.file + ":2: " + c.word};
        const auto words = [](const std::vector<Failure> &failures) {
            std::vector<std::string> said;
            for (const Failure &f : failures) said.push_back(Words(f));
            return said;
        };
        if (c.file == "parts.csv") {
            std::vector<PartRecords::Skipped> skipped;
            EXPECT_TRUE(PartRecords::Latest(folder.Path(), &skipped).empty());
            ASSERT_EQ(skipped.size(), 1u);
            EXPECT_EQ(words({skipped[0].problem}), word);
            std::vector<Failure> problems;
            EXPECT_TRUE(ProcessHistory::Load(folder.Path(), &problems).empty());
            EXPECT_EQ(words(problems), word);
        } else if (c.file.rfind("studies/", 0) == 0) {
            StudyFile::Study study;
            StudyProblem problem;
            EXPECT_FALSE(StudyFile::Read(ReadFile(folder.Path() / c.file), study, problem));
            EXPECT_EQ(problem.line, 2);
            EXPECT_EQ(problem.reason.Say(), "the column " + c.word.substr(0, c.word.find(' ')) + " cannot hold " +
                                                c.word.substr(c.word.find(' ') + 1));
        } else if (c.file == "stages.csv") {
            std::vector<Failure> problems;
            EXPECT_EQ(Stages::Load(folder.Path(), 1, &problems).All().size(), 1u);
            EXPECT_EQ(words(problems), word);
        }
        Outbox outbox(folder.Path(), "00000000-0000-4000-8000-000000000001", 100, 100);
        Outbox::Batch batch;
        ASSERT_TRUE(outbox.Next(OutboxProgress::Load(folder.Path()), batch));
        EXPECT_TRUE(batch.lines.empty());
        EXPECT_EQ(words(batch.problems), word);
    }
}

TEST(RecordKindsDescription, HeadersAreAppendedSoEveryOlderFileStaysReadable) {
    for (const RecordKind *kind : RecordKinds::All()) {
        SCOPED_TRACE(std::string(kind->Base()));
        int header = 1;
        std::set<std::string_view> names;
        for (const RecordColumn &c : kind->Columns()) {
            EXPECT_GE(c.header, header) << c.name << ": a column goes after those of older headers";
            header = c.header;
            EXPECT_TRUE(names.insert(c.name).second) << c.name;
        }
        for (int v = 1; v <= kind->Versions(); ++v) EXPECT_EQ(kind->VersionOf(kind->Header(v)), v);
    }
    // What 1.1.0 and the releases since wrote: read back as it was.
    EXPECT_EQ(RecordKinds::Parts().VersionOf(
                  "part,id,started,finished,device,samples,complete,max_radius_mm,min_radius_mm,avg_radius_mm,"
                  "roundness_mm,tolerance_mm,verdict,d01,d02,d03,d04,d05,d06,d07,d08,d09,d10,d11,d12,d13,d14,d15,"
                  "d16,d17,d18,d19,d20,d21,d22,d23,d24,d25,d26,d27,d28,d29,d30,ovality_mm,dominant_upr"),
              1);
    EXPECT_EQ(RecordKinds::Readings().Header(), "part,time,index,angle_deg,text,diameter_mm,status,message");
    EXPECT_EQ(RecordKinds::Stages().Header(), "stage,first_part,started,reason");
    // What a gauge study's file has held since the first study.
    EXPECT_EQ(RecordKinds::Studies().VersionOf(
                  "record,time,study,type,part,operator,trial,diameter,roundness,digits,reference_diameter,"
                  "reference_roundness,tolerance_diameter,tolerance_roundness,alpha,plan"),
              1);
    // Where each kind's files are: base.csv, base-2.csv …; a study's file for each study from 1.
    struct Name {
        const RecordKind &kind;
        std::string name;
        int number;
    };
    for (const Name &n :
         {Name{RecordKinds::Parts(), "parts.csv", 1}, Name{RecordKinds::Parts(), "parts-2.csv", 2},
          Name{RecordKinds::Parts(), "parts-1.csv", 0}, Name{RecordKinds::Parts(), "parts-02.csv", 0},
          Name{RecordKinds::Studies(), "study-1.csv", 1},
          Name{RecordKinds::Studies(), "study-123456789.csv", 123456789}, Name{RecordKinds::Studies(), "study.csv", 0},
          Name{RecordKinds::Studies(), "study-0.csv", 0}, Name{RecordKinds::Studies(), "study-1.pdf", 0}}) {
        EXPECT_EQ(n.kind.FileNumber(n.name), n.number) << n.name;
        if (n.number) {
            EXPECT_EQ(n.kind.FileName(n.number), (n.kind.Folder().empty() ? "" : "studies/") + n.name);
        }
    }
    EXPECT_EQ(StageLimitsLog::Decimal(0.0000123456789012345L), "0.0000123456789012");
    EXPECT_EQ(StageLimitsLog::Decimal(14.92503333333333L), "14.9250333333");
    EXPECT_EQ(StageLimitsLog::Decimal(-2e-7L), "-0.0000002");
}
