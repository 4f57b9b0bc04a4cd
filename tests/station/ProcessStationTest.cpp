// The process beside the real station: a drifting series of parts from the
// simulated gauge, the first signal where the rule first holds (status line,
// parts.csv, the process report), and a new baseline that survives a restart.
#include <QLabel>
#include <sstream>

#include "GaugeFacts.h"
#include "PartRow.h"
#include "ProcessReportCommand.h"
#include "ProcessStation.h"
#include "ProgramVersion.h"
#include "Records.h"
#include "Stages.h"
#include "StationFixture.h"

namespace {

class ProcessStationTest : public StationFixture {
protected:
    void TearDown() override {
        process.reset();
        StationFixture::TearDown();
    }
    // One part from the gauge: 29 readings of 14.9200 and one `steps` gauge
    // steps above, a roundness of steps × 0.00005 mm; then New part.
    void MeasurePart(int steps) {
        SendEach("14.9200\r\n", 29);
        SendEach(Gauge::DiameterText(200 + steps) + "\r\n", 1);
        station->NewPart();
    }
    std::unique_ptr<ProcessStation> process;
};

TEST_F(ProcessStationTest, FirstSignalWhereTheRuleFirstHoldsAndANewBaselineSurvivesARestart) {
    // Parts 1 ... 25 from before: 0.00190 and 0.00230 mm by turns, the limits' parts.
    std::filesystem::create_directories(dir / "records");
    {
        std::ofstream out(dir / "records" / "parts.csv");
        out << Records::PartsHeader() << '\n';
        for (long p = 1; p <= 25; ++p) {
            PartRow row;
            row.part = p;
            row.complete = true;
            row.started = row.finished = "2026-12-15T09:00:00.000+01:00";
            for (int i = 0; i < Gauge::kMaxSamples; ++i) row.digits.push_back(200 + (i == 1 ? (p % 2 ? 38 : 46) : 0));
            out << row.Line() << '\n';
        }
    }
    Open();
    process = std::make_unique<ProcessStation>(Form1, *station);
    CountReadings();
    // 0.00225 mm: above the centre line (the base's fitted median, 0.00212),
    // below its 84.134 % quantile (0.00231): R4 at the eighth. The base's mean
    // diameters differ by less than the gauge's step: no diameter limits, so
    // no diameter signal.
    for (long p = 26; p <= 32; ++p) {
        MeasurePart(45);
        EXPECT_EQ(Status().find("Process:"), std::string::npos) << "part " << p << ": " << Status();
    }
    SendEach("14.9200\r\n", 29);
    SendEach("14.9245\r\n", 1);
    EXPECT_NE(Status().find("Process: roundness, 8 parts in a row above the centre line |"), std::string::npos)
        << Status();
    const QColor amber = Form1->StatusLine->Label(StatusPlaces::MessagePlace)->palette().color(QPalette::Window);
    EXPECT_EQ(amber, QColor(0xFF, 0xBF, 0x00)) << amber.name().toStdString();

    const std::vector<std::string> rows = Lines(Read(dir / "records" / "parts.csv"));
    ASSERT_EQ(rows.size(), 34u);
    EXPECT_EQ(rows[32].substr(0, 3), "32,");
    // The signals column, before the operator, the version and the gauge.
    const std::string after = std::string(",,") + Gauge::kProgramVersion + "," + gauge.DevicePath();
    EXPECT_TRUE(rows[32].ends_with("," + after)) << "no signal at part 32: " << rows[32];
    EXPECT_EQ(rows[33].substr(0, 3), "33,");
    EXPECT_TRUE(rows[33].ends_with(",roundness:R4" + after)) << rows[33];

    std::ostringstream json, errors;
    ASSERT_EQ(ProcessReportCommand(dir / "records", std::nullopt, true, json, errors), 0) << errors.str();
    EXPECT_NE(json.str().find("\"signals\": [{\"part\": 33, \"rule\": \"R4\""), std::string::npos) << json.str();
    // The frozen limits went to the records once, when the station took up
    // the history; the parts since did not move them. The diameters of this
    // base lie within one gauge step: no limits for them, so no row.
    std::ifstream limitsFile(dir / "records" / "stage-limits.csv");
    std::vector<std::string> limits;
    for (std::string line; std::getline(limitsFile, line);) limits.push_back(line);
    ASSERT_EQ(limits.size(), 2u);
    EXPECT_TRUE(limits[1].starts_with("1,roundness,frozen,weibull-quantile,1,25,25,")) << limits[1];

    // The process report of the stage, into the records folder.
    QString reportError;
    const QString report = process->WriteReport(reportError);
    EXPECT_EQ(report.toStdString(), (dir / "records" / "process-stage-1.pdf").string()) << reportError.toStdString();
    EXPECT_GT(std::filesystem::file_size(dir / "records" / "process-stage-1.pdf"), 10000u);

    // A new baseline starts stage 2 with the next part, and a restart keeps it.
    station->NewPart();
    QString error;
    ASSERT_TRUE(process->NewBaseline("wheel dressed", error)) << error.toStdString();
    EXPECT_EQ(process->Monitor().Stage(), 2);
    EXPECT_EQ(process->Monitor().FirstPart(), 34);
    EXPECT_NE(Status().find("Process: stage 2 begins with part 34"), std::string::npos) << Status();
    EXPECT_NE(Form1->StatusLine->Label(StatusPlaces::MessagePlace)->palette().color(QPalette::Window),
              QColor(0xFF, 0xBF, 0x00))
        << "a note, not a signal";
    process.reset();
    station.reset();
    station = std::make_unique<Station>(Form1, configuration, options);
    process = std::make_unique<ProcessStation>(Form1, *station);
    EXPECT_EQ(process->Monitor().Stage(), 2);
    EXPECT_EQ(process->Monitor().FirstPart(), 34);
    EXPECT_EQ(process->Monitor().Parts(), 0);
}

}  // namespace

namespace {

TEST_F(ProcessStationTest, NoStageAfterTheLastNumberTheRecordsHold) {
    std::filesystem::create_directories(dir / "records");
    std::ofstream(dir / "records" / "stages.csv") << Stages::Header() << "\n"
                                                  << Stages::kLargestStage - 1 << ",1,2026-12-15T09:00:00+00:00,a\n";
    Open();
    process = std::make_unique<ProcessStation>(Form1, *station);
    ASSERT_EQ(process->Monitor().Stage(), Stages::kLargestStage - 1);
    QString error;
    ASSERT_TRUE(process->NewBaseline("the last", error)) << error.toStdString();
    EXPECT_EQ(process->Monitor().Stage(), Stages::kLargestStage);
    EXPECT_FALSE(process->NewBaseline("one more", error)) << "never wrapped to a negative stage";
    EXPECT_EQ(error.toStdString(), "stage 2147483647 is the last number the records hold");
    EXPECT_EQ(process->Monitor().Stage(), Stages::kLargestStage);
}

}  // namespace
