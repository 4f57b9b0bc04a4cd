/*
 * Drives the real window and station through the fixture: `given` fields are set before `Open()`,
 * `CountReadings()` starts counting handled readings, and `Send`/`SendEach` feed gauge bytes and
 * wait until the handled count reaches the number given. Each test then checks the status line,
 * the form's fields, or the CSV rows and reports under `dir / "records"`. Tests that read the
 * records call `Application->DestroyForms()` first, because rows still waiting when the window
 * closes are written only then. `WithoutTimes` replaces each timestamp with `T`, so expected rows
 * can be compared as whole strings.
 */
#include <QAction>
#include <cstdio>

#include <cmath>

#include "FormAnalysis.h"
#include "FormWindow.h"
#include <regex>

#include "ProgramVersion.h"
#include "StationFixture.h"

namespace {

// Adds nothing to the fixture; it only groups these tests under their own name.
class StationTest : public StationFixture {};

// Concatenates n copies of text, so n of zero or below gives an empty string; `Repeat(",14.9260",
// 27)` builds the 27 equal diameter columns of part 1.
std::string Repeat(const std::string &text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// The rows without their time column, which is checked on its own.
std::vector<std::string> WithoutTimes(const std::vector<std::string> &lines, int timeColumns) {
    // Matches a comma followed by a timestamp of the form yyyy-mm-ddThh:mm:ss.mmm±hh:mm. It is
    // static, so it is compiled once for all calls.
    static const std::regex time(R"(,\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)");
    std::vector<std::string> out;
    for (const std::string &line : lines) {
        std::string stripped = line;
        // `format_first_only` replaces one timestamp per pass, always the leftmost one left, since
        // the `,T` it leaves no longer matches. `timeColumns` passes therefore replace that many
        // columns: 1 for readings.csv, 2 for parts.csv.
        for (int i = 0; i < timeColumns; ++i)
            stripped = std::regex_replace(stripped, time, ",T", std::regex_constants::format_first_only);
        out.push_back(stripped);
    }
    return out;
}

}  // namespace

TEST_F(StationTest, TwoPartsWithNewPartBetweenThemAreRecordedExactly) {
    given.tolerance = "0.003";
    Open();
    CountReadings();
    // Captured before any reading, so it can be compared with the window after New part.
    const QImage atStart = Window();

    // Part 1: three good readings, a fourth that is discarded, a malformed one,
    // then 27 more to complete it, and one too many.
    Send("14.9250\r\n14.9300\r\n14.9240\r\n14.9999\r\n14.925\r\n", 5);
    // This removes the fourth reading, 14.9999; the fifth was rejected and never counted, so three
    // samples remain.
    station->DiscardLastReading();
    EXPECT_EQ(Form1->Measurement.AcceptedSamples(), 3);
    // 3 + 27 = 30 accepted samples, which completes part 1. Handled readings reach 5 + 27 = 32.
    SendEach("14.9260\r\n", 27);
    // The 33rd handled reading comes after the part is complete, so it is recorded as ignored and
    // changes nothing.
    Send("14.9270\r\n", 33);
    // PASS even though roundness 0.00300 equals the tolerance 0.003, so a value on the limit
    // passes.
    EXPECT_NE(Status().find("Part 1 · PASS"), std::string::npos) << Status();

    station->NewPart();
    EXPECT_TRUE(Window() == atStart) << "above the status line the window is the window at start";
    EXPECT_NE(Status().find("Part 2"), std::string::npos) << Status();
    EXPECT_EQ(Form1->Edit1->Text(), AnsiString("Edit1"));

    // Handled goes from 33 to 35: two readings, the first two samples of part 2.
    Send("14.9100\r\n14.9110\r\n", 35);
    EXPECT_EQ(Form1->Measurement.SampleCount, 2) << "the first reading after New part is sample 1";
    // The trailing CRLF ends the ID and is not kept. The comma stays in the ID, which is why part
    // 2's CSV field is quoted.
    station->SetPartId("4711,B\r\n");
    EXPECT_NE(Status().find("Part 2 · 4711,B"), std::string::npos) << Status() << ": a scanner's Enter ends the ID";
    // Refused as a whole, so the earlier ID "4711,B" stays.
    station->SetPartId("A-1\n99999,spoof");
    EXPECT_EQ(Place(StatusPlaces::PartPlace), "Part 2 · 4711,B") << Status() << ": a pasted line break is refused";
    EXPECT_EQ(Place(StatusPlaces::MessagePlace).rfind("A part ID is one line", 0), 0u) << Status();
    // Taken while the gauge is still open; the expected parts rows end with this path.
    const std::string device = gauge.DevicePath();
    // Closing the window writes whatever still waits, so both CSV files are complete after this.
    Application->DestroyForms();

    // A discard is a row of its own, repeating the index and angle of the sample it removes. A
    // rejected reading has no index and carries the parser's message. The angle is 6° per index,
    // so index 4 is at 24°.
    std::vector<std::string> readings = {"part,time,index,angle_deg,text,diameter_mm,status,message",
                                         "1,T,1,6,14.9250\\r\\n,14.9250,accepted,",
                                         "1,T,2,12,14.9300\\r\\n,14.9300,accepted,",
                                         "1,T,3,18,14.9240\\r\\n,14.9240,accepted,",
                                         "1,T,4,24,14.9999\\r\\n,14.9999,accepted,",
                                         "1,T,,,14.925\\r\\n,,rejected,''25\\r' is not a valid integer value",
                                         "1,T,4,24,,,discarded,"};
    // Indices 4 through 30 make 27 rows. Index 4 is reused because the discard freed it.
    for (int i = 4; i <= 30; ++i)
        readings.push_back("1,T," + std::to_string(i) + "," + std::to_string(6 * i) +
                           ",14.9260\\r\\n,14.9260,accepted,");
    // The ignored reading gets no index or angle.
    readings.push_back("1,T,,,14.9270\\r\\n,,ignored,");
    readings.push_back("2,T,1,6,14.9100\\r\\n,14.9100,accepted,");
    readings.push_back("2,T,2,12,14.9110\\r\\n,14.9110,accepted,");
    // readings.csv has one time column per row.
    EXPECT_EQ(WithoutTimes(Lines(Read(dir / "records" / "readings.csv")), 1), readings);

    // Radii are half the diameters; part 1's roundness equals the tolerance.
    std::string part1 =
        "1,,T,T," + device + ",30,yes,7.46500,7.46200,7.4630167,0.00300,0.003,PASS,14.9250,14.9300,14.9240";
    // After 14.9250, 14.9300 and 14.9240 (14.9999 was discarded), 27 × 14.9260 makes 30 diameters.
    // Worked example: max radius 14.9300/2 = 7.46500, min 14.9240/2 = 7.46200, roundness 0.00300.
    // The mean is (44.779 + 27 × 14.926)/30/2 = 447.781/60 ≈ 7.4630167.
    part1 += Repeat(",14.9260", 27);
    // The form of the complete part, as its own analysis gives it.
    std::vector<int> digits{250, 300, 240};
    digits.insert(digits.end(), 27, 260);
    const FormAnalysis form(FormAnalysis::DiametersMm(digits));
    char ovality[32];
    // Ovality is divided by 1000 and printed with five decimals, then the dominant UPR as an
    // integer.
    std::snprintf(ovality, sizeof ovality, ",%.5f,%d", form.OvalityUm() / 1000, form.DominantUpr());
    part1 += ovality;
    // Revision 1, no size limits, no reasons, no signals; nobody signed in, this
    // program's version, the gauge as it was opened (a pseudo-terminal).
    const std::string who = std::string(",,") + Gauge::kProgramVersion + "," + device;
    part1 += ",1,,,," + who;
    // Part 2 is incomplete ("no") with no verdict. Worked example: radii 14.9110/2 = 7.45550 and
    // 14.9100/2 = 7.45500, so roundness 0.00050 and mean 7.45525.
    std::string part2 = "2,\"4711,B\",T,T," + device + ",2,no,7.45550,7.45500,7.4552500,0.00050,0.003,,14.9100,14.9110";
    // 28 commas fill the 28 unused diameter slots (30 − 2). The next ",," leaves ovality and UPR
    // empty, and revision 1 follows.
    part2 += std::string(28, ',') + ",,,1,,,," + who;
    const std::vector<std::string> parts = {Records::PartsHeader(), part1, part2};
    // parts.csv has two time columns per row.
    EXPECT_EQ(WithoutTimes(Lines(Read(dir / "records" / "parts.csv")), 2), parts);
}

TEST_F(StationTest, AutoNextStartsTheNextPartWithTheFirstReadingAfterACompleteOne) {
    given.autoNext = true;
    given.noRecords = true;
    Open();
    CountReadings();
    // Thirty equal readings complete part 1.
    SendEach("14.9250\r\n", 30);
    // The 31st reading, with auto-next, starts part 2 as its first sample instead of being
    // ignored.
    Send("14.9300\r\n", 31);
    EXPECT_EQ(station->PartNumber(), 2);
    EXPECT_EQ(Form1->Measurement.AcceptedSamples(), 1);
    // 7.465 is 14.9300/2, so Label4 already shows the new part's only reading.
    EXPECT_EQ(Form1->Label4->Caption(), AnsiString("7.465"));
    EXPECT_FALSE(std::filesystem::exists(dir / "records")) << "--no-records keeps nothing";
}

TEST_F(StationTest, DiscardOnACompletePartReopensIt) {
    Open();
    CountReadings();
    // Completes the part, and its first parts row is written.
    SendEach("14.9250\r\n", 30);
    // Discarding sample 30 reopens the complete part.
    station->DiscardLastReading();
    Send("14.9300\r\n", 31);
    EXPECT_EQ(Form1->Measurement.AcceptedSamples(), 30);
    // The reading after the discard takes sample 30's slot and completes the part again.
    EXPECT_EQ(Form1->Measurement.AcceptedDigits().back(), 300) << "the next reading became sample 30";
    // Flushes the records before they are read.
    Application->DestroyForms();
    const auto parts = Lines(Read(dir / "records" / "parts.csv"));
    // Header plus two rows, one for each time the part completed.
    ASSERT_EQ(parts.size(), 3u) << "the part is written each time it completes";
    // The second row: 30 samples, complete, max radius 14.9300/2.
    EXPECT_NE(parts[2].find(",30,yes,7.46500,"), std::string::npos) << parts[2];
}

TEST_F(StationTest, PartNumbersGoOnFromTheRecords) {
    std::filesystem::create_directories(dir / "records");
    // Only the part number, 41, matters here; the other fields are placeholders.
    std::ofstream(dir / "records" / "parts.csv") << Records::PartsHeader() << "\n41,,a,b,c,1,no,,,,,,\n";
    Open();
    // Numbering continues after the highest part found in the records.
    EXPECT_EQ(station->PartNumber(), 42);
    EXPECT_NE(Status().find("Part 42"), std::string::npos) << Status();
}

TEST_F(StationTest, RecordsThatCannotBeWrittenAreShownAndWrittenLater) {
    // A file where the records folder should be: nobody, not even root, can
    // make the folder.
    std::ofstream(dir / "records") << "x";
    // Writing the records fails from the start, because the path is a file.
    Open();
    CountReadings();
    Send("14.9250\r\n", 1);
    // The failure is shown on the status line, naming the path.
    EXPECT_NE(Status().find("Records not saved: " + (dir / "records").string()), std::string::npos) << Status();
    EXPECT_EQ(Form1->Measurement.AcceptedSamples(), 1) << "measuring goes on";
    // With the file gone, the next write can create the folder.
    std::filesystem::remove(dir / "records");
    Send("14.9260\r\n", 2);
    // The message goes once writing works again.
    EXPECT_EQ(Status().find("Records not saved"), std::string::npos) << Status();
    const auto rows = Lines(Read(dir / "records" / "readings.csv"));
    // Header plus both rows, so the row that could not be written earlier was kept and written
    // here.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NE(rows[1].find(",1,6,14.9250"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find(",2,12,14.9260"), std::string::npos) << rows[2];
}

TEST_F(StationTest, CommandsAreAContextMenuWithShortcutsAndTheLayoutIsUntouched) {
    Open();
    // With this policy, a right-click shows the widget's actions as its menu.
    EXPECT_EQ(Form1->Widget()->contextMenuPolicy(), Qt::ActionsContextMenu);
    std::vector<std::pair<std::string, std::string>> seen;
    // Separators are skipped so that only commands are compared.
    for (QAction *action : Form1->Widget()->actions())
        if (!action->isSeparator())
            seen.emplace_back(action->text().toStdString(), action->shortcut().toString().toStdString());
    const std::vector<std::pair<std::string, std::string>> expected = {{"New part", "Ctrl+N"},
                                                                       {"Discard last reading", "Ctrl+Z"},
                                                                       {"Part ID…", "Ctrl+I"},
                                                                       {"Limits…", "Ctrl+T"},
                                                                       {"Sign in…", "Ctrl+L"},
                                                                       {"Sign out", "Ctrl+Shift+L"},
                                                                       {"Save picture…", "Ctrl+S"},
                                                                       {"Open records folder", ""},
                                                                       {"Port", ""},
                                                                       {"Form of the part…", "Ctrl+H"},
                                                                       {"Part report (PDF)", "Ctrl+P"},
                                                                       {"About", ""}};
    // The order is checked as well as the names and shortcuts.
    EXPECT_EQ(seen, expected);
    int controls = 0;
    // The bool adds 1 for each control other than the status line.
    for (TControl *control : Form1->Controls()) controls += control != Form1->StatusLine;
    EXPECT_EQ(controls, 17) << "no control was added to the stored layout";
}

TEST_F(StationTest, ACompletePartGetsItsReportAndTheFormWindowFollowsThePart) {
    std::filesystem::create_directories(dir / "config");
    // `report=true` makes a complete part write its PDF report.
    std::ofstream(dir / "config" / "roundness.conf") << "report=true\n";
    Open();
    CountReadings();
    // The form window is opened before any reading, so it must follow the part as samples arrive.
    station->ShowForm();
    FormWindow *formWindow = station->FormView();
    ASSERT_NE(formWindow, nullptr);
    EXPECT_TRUE(formWindow->isWindow()) << "a window of its own";
    // An oval part: 14.9300 at 0° and 180°, 14.9200 at 90°.
    for (int k = 1; k <= 30; ++k) {
        char reading[32];
        // Worked example: θ = 6k°, and the reading is 14.9 plus (250 + round(50 cos 2θ))/10000. At
        // k = 15 (90°), cos 180° = −1 gives 14.9200; at k = 30 (180°), cos 360° = 1 gives 14.9300.
        // Two lobes per turn give a dominant UPR of 2.
        std::snprintf(reading, sizeof reading, "14.9%03d\r\n",
                      static_cast<int>(250 + std::lround(50 * std::cos(2 * k * 6 * M_PI / 180))));
        // Waits until k readings have been handled before sending the next one.
        Send(reading, k);
    }
    EXPECT_TRUE(formWindow->Form().Complete());
    EXPECT_EQ(formWindow->Form().DominantUpr(), 2);
    const auto pdf = dir / "records" / "part-1.pdf";
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_NE(Status().find("Report written: " + pdf.string()), std::string::npos) << Status();
    const auto parts = Lines(Read(dir / "records" / "parts.csv"));
    ASSERT_EQ(parts.size(), 2u);
    // The row ends with dominant UPR 2, revision 1, five empty fields, the version and the device
    // path.
    const std::string tail = std::string(",2,1,,,,,,") + Gauge::kProgramVersion + "," + gauge.DevicePath();
    EXPECT_TRUE(parts[1].ends_with(tail)) << "dominant UPR 2, revision 1: " << parts[1];

    station->NewPart();
    // After New part the window shows the new, incomplete part.
    EXPECT_FALSE(formWindow->Form().Complete()) << "the form window follows the new part";
}

// The reader waits for the window only: while a reading or a part is being
// handled nothing is written yet; the part's row is on disk when it is told
// written, its report follows it, and whatever still waits when the window
// closes is written then, the last reading too.
TEST_F(StationTest, RowsAndReportsAreWrittenAfterTheHandOverInOrderAndNothingIsLostAtClose) {
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config" / "roundness.conf") << "report=true\n";
    // With auto-next on, part 2 starts with the first reading after part 1 completes.
    given.autoNext = true;
    Open();
    CountReadings();
    const auto readingsCsv = dir / "records" / "readings.csv", partsCsv = dir / "records" / "parts.csv";
    const auto pdf = dir / "records" / "part-1.pdf";
    // Counts the file's lines, or 0 before the file exists.
    const auto rowsIn = [&](const std::filesystem::path &file) {
        return std::filesystem::exists(file) ? Lines(Read(file)).size() : 0u;
    };
    std::vector<std::string> inHandOver;
    // Runs while the window handles a reading. The file may hold the header plus the earlier rows,
    // which is `index` lines. Worked example: for reading 3, three lines are allowed, and a fourth
    // would mean row 3 was written during the hand-over.
    Connection readings = Form1->Events.readings.Connect([&](const MeasurementEvents::Reading &reading) {
        // The header and the rows of the readings before this one, at most.
        if (rowsIn(readingsCsv) > static_cast<std::size_t>(reading.index))
            inHandOver.push_back("reading " + std::to_string(reading.index) + " was written in the hand-over");
    });
    const Connection parts = Form1->Events.parts.Connect([&](const MeasurementEvents::Part &part) {
        // On completion, any row past the header or an existing PDF means the part was written
        // during the hand-over.
        if (part.change == MeasurementEvents::Part::Change::Completed && (rowsIn(partsCsv) > 1 || exists(pdf)))
            inHandOver.push_back("the part's row or report was written in the hand-over");
    });
    std::string whenWritten;
    // Records the part number, the start of the last row on disk, and whether the PDF existed yet
    // when the station reported the part written.
    const Connection written = station->Events().partWritten.Connect([&](const PartRow &row) {
        const std::vector<std::string> lines = Lines(Read(partsCsv));
        whenWritten = "part " + std::to_string(row.part) + ", last row " + lines.back().substr(0, 2) + ", report " +
                      (exists(pdf) ? "before" : "after");
    });
    SendEach("14.9250\r\n", 30);
    // The part's row is already on disk when `partWritten` fires, and the report comes after it.
    EXPECT_EQ(whenWritten, "part 1, last row 1,, report after");
    EXPECT_TRUE(exists(pdf));
    EXPECT_EQ(inHandOver, std::vector<std::string>{});
    // Not const, so it can be disconnected here; the parts and written checks stay connected.
    readings.Disconnect();

    // Three readings of part 2, and the window closes as soon as it has
    // handled them, before the station's turn comes.
    gauge.Send("14.9250\r\n14.9250\r\n14.9260\r\n");
    // 30 + 3 = 33 handled readings; the window is closed at once after that.
    ASSERT_TRUE(PumpUntil([&] { return handled >= 33; })) << handled;
    Application->DestroyForms();
    const std::vector<std::string> rows = Lines(Read(readingsCsv));
    // Header plus 30 readings of part 1 and 3 of part 2.
    ASSERT_EQ(rows.size(), 34u);
    EXPECT_EQ(rows.back().substr(0, 2), "2,") << rows.back();
    // Part 2's third sample at 18°: the last reading was not lost when the window closed.
    EXPECT_NE(rows.back().find(",3,18,14.9260"), std::string::npos) << rows.back();
    const std::vector<std::string> partRows = Lines(Read(partsCsv));
    // Part 2's row, 3 samples and incomplete, was written when the window closed.
    ASSERT_EQ(partRows.size(), 3u);
    EXPECT_EQ(partRows[2].substr(0, 2), "2,");
    EXPECT_NE(partRows[2].find(",3,no,"), std::string::npos) << "part 2 left with its 3 samples: " << partRows[2];
}

TEST_F(StationTest, APartNumberBeyondTheLastInTheRecordsEndsTheNumbersInWords) {
    std::filesystem::create_directories(dir / "records");
    // A part number at the largest signed 64-bit value.
    std::ofstream(dir / "records" / "parts.csv")
        << Records::PartsHeader() << "\n9223372036854775807,,a,b,c,1,no,,,,,,\n";
    Open();
    // The number is capped at `kLargestPart` instead of being incremented past it.
    EXPECT_EQ(station->PartNumber(), PartRow::kLargestPart) << "never wrapped to a negative";
    // Records stop being kept, and the status line says why.
    EXPECT_NE(Status().find("Records not kept: part 9007199254740991 is the last number"), std::string::npos)
        << Status();
}
