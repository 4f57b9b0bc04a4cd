// Parts on and around each limit, measured through the window: the verdict and
// its reasons on the status line, in parts.csv and in the headless line.

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <iostream>
#include <sstream>

#include "LimitsDialog.h"
#include "PartRecords.h"
#include "StationFixture.h"

namespace {

// Adds a fixed part whose roundness and extreme diameters sit exactly on the limits used by the
// cases.
class StationVerdictTest : public StationFixture {
protected:
    // Diameters 14.9275, but 14.9300 at 42° and 14.9250 at 90°: roundness 0.00250.
    void SendPart() {
        // Thirty samples at 6° steps.
        std::vector<std::string> readings(30, "14.9275\r\n");
        // Index 6 is sample 7, at 7 × 6 = 42°.
        readings[6] = "14.9300\r\n";
        // Index 14 is sample 15, at 90°. Roundness is (14.9300 − 14.9250)/2 = 0.00250.
        readings[14] = "14.9250\r\n";
        // Eight at a time (72 bytes), so that no read cuts a reading.
        for (std::size_t i = 0; i < readings.size(); i += 8) {
            std::string bytes;
            // Chunks of 8, 8, 8 and 6; `min` keeps the last chunk inside the vector.
            const std::size_t end = std::min(readings.size(), i + 8);
            for (std::size_t k = i; k < end; ++k) bytes += readings[k];
            // Waits for the handled count to rise by the number of readings in this chunk.
            Send(bytes, handled + static_cast<int>(end - i));
        }
    }
};

TEST_F(StationVerdictTest, OnAndAroundEachLimitTheWindowTheRecordsAndTheHeadlessLineAgree) {
    // One part's limits and the text expected in each of the three outputs.
    struct Case {
        const char *roundness, *sizeMin, *sizeMax;
        const char *status;   // the station's words after "Part N", then the tooltip's lines
        const char *verdict;  // parts.csv's verdict and reasons
        const char *reasons;
        const char *line;  // the headless line after "part N: roundness 0.00250 mm, 30 samples"
    };
    // Each limit is placed on the measured value and just inside or just outside it. Values on the
    // limit pass: roundness 0.0025, max 14.9300 and min 14.9250. 0.00245, 14.9299 and 14.9251
    // fail. The first case, with no limits, gives no verdict at all.
    const Case cases[] = {
        {"", "", "", "", "", "", ""},
        {"0.0025", "", "", " · PASS", "PASS", "", ", PASS"},
        {"0.00245", "", "", " · FAIL · roundness\nroundness 0.00250 mm above 0.00245", "FAIL", "roundness",
         ", FAIL (roundness 0.00250 > 0.00245)"},
        {"0.00255", "", "", " · PASS", "PASS", "", ", PASS"},
        {"", "", "14.9300", " · PASS", "PASS", "", ", PASS"},
        {"", "", "14.9299", " · FAIL · size max\ndiameter 14.9300 mm above 14.9299 at 42°", "FAIL", "size_max",
         ", FAIL (diameter 14.9300 > 14.9299 at 42°)"},
        {"", "14.9250", "", " · PASS", "PASS", "", ", PASS"},
        {"", "14.9251", "", " · FAIL · size min\ndiameter 14.9250 mm below 14.9251 at 90°", "FAIL", "size_min",
         ", FAIL (diameter 14.9250 < 14.9251 at 90°)"},
        {"", "14.9249", "14.9301", " · PASS", "PASS", "", ", PASS"},
        {"0.00245", "14.9251", "14.9299",
         // The status line names every check, short; its tooltip each in full.
         " · FAIL · roundness, size min, size max\nroundness 0.00250 mm above 0.00245\ndiameter 14.9250 mm below "
         "14.9251 at 90°\ndiameter 14.9300 mm above 14.9299 at 42°",
         "FAIL", "roundness;size_min;size_max",
         ", FAIL (roundness 0.00250 > 0.00245; diameter 14.9250 < 14.9251 at 90°; diameter 14.9300 > 14.9299 at 42°)"},
    };
    // Prints one headless line per part to standard output.
    options.printParts = true;
    std::ostringstream printed;
    // Standard output is captured in `printed` until it is restored.
    std::streambuf *const cout = std::cout.rdbuf(printed.rdbuf());
    Open();
    CountReadings();
    int part = 0;
    for (const Case &c : cases) {
        ++part;
        SCOPED_TRACE(std::string(c.roundness) + " | " + c.sizeMin + " | " + c.sizeMax);
        Limits limits;
        Limits::Refusal refusal;
        // Each case's limit texts must be accepted before they are applied.
        ASSERT_TRUE(Limits::Read(c.roundness, c.sizeMin, c.sizeMax, limits, refusal));
        // Set before the part is sent, so the part is judged by these limits.
        station->SetLimits(limits);
        SendPart();
        const std::string words = c.status;
        // The expected status is the words' first line after "Part N"; any further lines belong to
        // the tooltip.
        const std::string status = "Part " + std::to_string(part) + words.substr(0, words.find('\n'));
        // The part's place comes first and ends at the next place's " | ".
        EXPECT_EQ(Status().rfind(status + " | ", 0), 0u) << Status();
        // Only failing cases have tooltip lines.
        if (words.find('\n') != std::string::npos) {
            EXPECT_EQ(Form1->StatusLine->Label(StatusPlaces::PartPlace)->toolTip().toStdString(),
                      "Part " + std::to_string(part) + " · FAIL" + words.substr(words.find('\n')));
        }
        station->NewPart();
    }
    // The station is destroyed while output is still captured, so everything it prints is counted.
    station.reset();
    std::cout.rdbuf(cout);

    std::vector<std::string> lines;
    std::istringstream in(printed.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One printed line per part.
    ASSERT_EQ(lines.size(), std::size(cases)) << printed.str();
    std::vector<std::string> rows;
    // Reads each parts row from the records folder.
    PartRecords::Scan(dir / "records", [&](const PartRecord &r) {
        rows.push_back(std::string(r.verdict) + "|" + std::string(r.reasons) + "|" + std::string(r.sizeMin) + "|" +
                       std::string(r.sizeMax) + "|" + std::string(r.tolerance));
    });
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(lines[i], "part " + std::to_string(i + 1) + ": roundness 0.00250 mm, 30 samples" + c.line);
        Tolerance tolerance;
        // The roundness text, empty included, is read as a tolerance, and its `Text()` is what
        // parts.csv must store.
        ASSERT_EQ(Tolerance::Read(c.roundness, tolerance), Tolerance::Problem::None);
        EXPECT_EQ(rows[i], std::string(c.verdict) + "|" + c.reasons + "|" + c.sizeMin + "|" + c.sizeMax + "|" +
                               tolerance.Text());
    }
}

TEST_F(StationVerdictTest, ADiscardOnACompletePartGivesItsSecondRevisionAndItsOwnReport) {
    std::filesystem::create_directories(dir / "config");
    // This config uses a `[General]` section.
    std::ofstream(dir / "config" / "roundness.conf") << "[General]\nreport=true\n";
    Open();
    CountReadings();
    SendPart();
    // Discarding sample 30 reopens the complete part.
    station->DiscardLastReading();
    EXPECT_EQ(Form1->Measurement.AcceptedSamples(), 29);
    // 14.9290 becomes sample 30. It lies between 14.9250 and 14.9300, so roundness stays 0.00250
    // and the part completes as revision 2.
    Send("14.9290\r\n", handled + 1);

    std::vector<std::string> rows;
    PartRecords::Scan(dir / "records", [&](const PartRecord &r) {
        rows.push_back(std::to_string(r.part) + "/" + std::to_string(r.revision) + "/" + (r.complete ? "yes" : "no") +
                       "/" + std::string(r.roundness));
    });
    // Both revisions are kept as separate rows.
    EXPECT_EQ(rows, (std::vector<std::string>{"1/1/yes/0.00250", "1/2/yes/0.00250"}));
    // Here the single result for part 1 is its second revision, whose last diameter is the new
    // reading.
    const std::vector<PartResult> latest = PartRecords::Latest(dir / "records");
    ASSERT_EQ(latest.size(), 1u);
    EXPECT_EQ(latest[0].revision, 2);
    EXPECT_EQ(latest[0].diameters.back(), "14.9290");
    EXPECT_TRUE(std::filesystem::exists(dir / "records" / "part-1.pdf"));
    // Revision 2's report gets its own `-r2` name, and the first report stays.
    EXPECT_TRUE(std::filesystem::exists(dir / "records" / "part-1-r2.pdf"));
    EXPECT_NE(Status().find("part-1-r2.pdf"), std::string::npos) << Status();
}

TEST_F(StationVerdictTest, WithoutRecordsNoReportIsWrittenByItselfAndOneAskedForGoesWhereTheOperatorSays) {
#if defined(__SANITIZE_THREAD__)
    // Qt draws and writes pictures on its own thread pool, whose futex locks
    // ThreadSanitizer cannot see: it would report Qt's hand-over as a race.
    GTEST_SKIP() << "Qt's image threads are not visible to ThreadSanitizer";
#endif
    const std::filesystem::path home = dir / "home";
    std::filesystem::create_directories(home);
    // Kept so that HOME can be restored.
    const QByteArray oldHome = qgetenv("HOME");
    // HOME now points at an empty folder, so anything written there can be seen.
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config" / "roundness.conf") << "[General]\nreport=true\n";
    // No records folder and no records, so no report is written automatically.
    given.recordsFolder.reset();
    given.noRecords = true;
    Open();
    CountReadings();
    SendPart();
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "nothing in the home folder";

    // Ctrl+P asks where, starting in the home folder with the part's name.
    QString offered;
    const std::filesystem::path chosen = dir / "chosen.pdf";
    // With a zero delay, this runs when the event loop next spins, which is inside the file dialog
    // that `WriteReport` opens. It takes the offered path, picks `chosen`, and accepts through a
    // queued call.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible()) {
                offered = dialog->selectedFiles().value(0);
                dialog->selectFile(QString::fromStdString(chosen.string()));
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
    });
    // Returns after the dialog is accepted.
    station->WriteReport();
    qputenv("HOME", oldHome);
    // The dialog offered the part's name in the home folder.
    EXPECT_EQ(offered.toStdString(), (home / "part-1.pdf").string());
    EXPECT_TRUE(std::filesystem::exists(chosen));
    // Only Qt's file dialog has been there, for its own settings (.config/QtProject.conf).
    for (const auto &entry : std::filesystem::recursive_directory_iterator(home))
        EXPECT_EQ(entry.path().string().rfind((home / ".config").string(), 0), 0u) << entry.path();
}

TEST_F(StationVerdictTest, CtrlTAsksForTheThreeLimitsAndTheNextPartIsJudgedByThem) {
    Open();
    CountReadings();
    // The action is found by its shortcut, not by its text.
    QAction *limits = nullptr;
    for (QAction *action : commands->Actions())
        if (action->shortcut() == QKeySequence("Ctrl+T")) limits = action;
    ASSERT_NE(limits, nullptr);
    QString shown;
    // Runs inside the dialog's loop: it notes the shown fields, sets size max, and presses OK.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = dynamic_cast<LimitsDialog *>(w); dialog && dialog->isVisible()) {
                shown = dialog->RoundnessField()->text() + "|" + dialog->SizeMaxField()->text();
                dialog->SizeMaxField()->setText("14.9299");
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            }
    });
    QString error;
    // Set before the dialog opens, so the dialog shows 0.004 and an empty size max.
    ASSERT_TRUE(station->SetTolerance("0.004", error));
    // Opens the limits dialog; the timer above fills it in and closes it.
    limits->trigger();
    EXPECT_EQ(shown.toStdString(), "0.004|");
    EXPECT_EQ(station->PartLimits().SizeMaxText(), "14.9299");
    EXPECT_EQ(station->PartLimits().Roundness().Text(), "0.004");
    SendPart();
    // Only size max fails: 14.9300 > 14.9299, while 0.00250 < 0.004.
    EXPECT_EQ(Status().rfind("Part 1 · FAIL · size max | ", 0), 0u) << Status();
}

}  // namespace
