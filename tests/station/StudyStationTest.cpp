// Gauge studies at the station: the study dialog, the plan, and studies led
// through the real window from a simulated gauge on a pseudo-terminal. What a
// study writes (its CSV, its PDF) and what the command line computes from it
// agree; its measurements stay in parts.csv and out of the process.
#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <map>
#include <set>

#include "ChildProcess.h"
#include "CsvReader.h"
#include "GaugeFacts.h"
#include "ChangeHistory.h"
#include "ProcessHistory.h"
#include "ProcessStation.h"
#include "StationFixture.h"
#include "StudyDialog.h"
#include "StudyFile.h"
#include "StudyMark.h"
#include "StudyPlan.h"
#include "StudyStation.h"
#include "Translations.h"

namespace {

using namespace std::chrono_literals;

// With 10 parts, three operators and 3 trials the plan is 90 placements in 9 blocks of 10: block b
// is operator b % 3 and trial b / 3 + 1, so block 4 is B in trial 2 and holds each part once.
TEST(StudyPlanTest, CrossedPlanHasEveryTrialOnceWithThePartsShuffledWithinEachTrialAndOperator) {
    // A fixed seed gives the same shuffle on every run, so the shuffled check below gives the same
    // result each time.
    std::mt19937 random(7);
    const std::vector<StudyPlan::Placement> plan = StudyPlan::Crossed(10, {"A", "B", "C"}, 3, random);
    ASSERT_EQ(plan.size(), 90u);
    std::set<std::string> seen;
    bool shuffled = false;
    for (std::size_t block = 0; block < 9; ++block) {
        std::set<std::string> parts;
        for (std::size_t i = 0; i < 10; ++i) {
            const StudyPlan::Placement &p = plan[block * 10 + i];
            EXPECT_EQ(p.op, (std::vector<std::string>{"A", "B", "C"})[block % 3]);
            EXPECT_EQ(p.trial, static_cast<int>(block / 3) + 1);
            parts.insert(p.part);
            seen.insert(p.part + "/" + p.op + "/" + std::to_string(p.trial));
            // This turns true once any position i holds a part other than number i + 1; a plan
            // kept in the parts' order would leave it false.
            shuffled |= p.part != std::to_string(i + 1);
        }
        EXPECT_EQ(parts.size(), 10u) << "each operator measures every part once a trial";
    }
    // 90 distinct part/operator/trial keys from 90 placements means no placement is repeated.
    EXPECT_EQ(seen.size(), 90u);
    EXPECT_TRUE(shuffled) << "the parts are not measured in their numbers' order";

    std::vector<StudyPlan::Placement> back;
    // Text and then Parse must give back an equal plan, so the two agree on the written form.
    ASSERT_TRUE(StudyPlan::Parse(StudyPlan::Text(plan), back));
    EXPECT_EQ(back, plan);
}

TEST(StudyPlanTest, TextThatIsNoPlanIsRefused) {
    // By the refused forms, a placement reads part/operator/trial with neither name empty and a
    // trial that is a whole number above zero, and nothing may be left over or missing.
    for (const char *text : {"", "1/A", "1/A/x", "1/A/0", "/A/1", "1//1", "1/A/1 2/B", "1/A/1/2x"}) {
        std::vector<StudyPlan::Placement> plan;
        EXPECT_FALSE(StudyPlan::Parse(text, plan)) << text;
    }
    // The empty name and names with a blank, '/', ';', ',' or a tab are refused; a hyphen, an
    // underscore or a non-Latin letter is taken.
    for (const char *name : {"", "Anna Lee", "a/b", "a;b", "a,b", "a\tb"}) EXPECT_FALSE(StudyPlan::Name(name)) << name;
    for (const char *name : {"A", "Lin", "M-17_b", "林"}) EXPECT_TRUE(StudyPlan::Name(name)) << name;
    // A mark made by For passes Is; the refused ids show that Is wants the lower-case "study-" at
    // the very start, then digits, a '/' and more after it.
    EXPECT_TRUE(StudyMark::Is(StudyMark::For(12, "3", "B", 2)));
    for (const char *id : {"", "study-", "study-/1", "study-4", "study-4x/", "Study-4/1/A/1", "part study-4/1"})
        EXPECT_FALSE(StudyMark::Is(id)) << id;
}

// Adds the process and study stations that are built on the fixture's station, and helpers that
// feed a part, read a study's CSV and run the command line.
class StudyStationTest : public StationFixture {
protected:
    void TearDown() override {
        // Both stations were made with a reference to *station, so they are destroyed first, the
        // study before the process, before the base teardown runs.
        study.reset();
        process.reset();
        StationFixture::TearDown();
    }
    void NewStudyStation() {
        process = std::make_unique<ProcessStation>(Form1, *station);
        study = std::make_unique<StudyStation>(Form1, *station);
        // Only the study station is added to the commands.
        commands->AddStudy(*study);
    }
    // One measurement: 28 readings of 14.9250, then one `up` and one
    // `down` gauge steps from it; the part then set back for the next.
    std::vector<int> Measure(int up, int down) {
        // A digit counts gauge steps of 0.0001 mm above 14.9000 mm: 250 is 14.9250 and 251 is
        // 14.9251.
        std::vector<int> digits(28, 250);
        digits.push_back(250 + up);
        digits.push_back(250 - down);
        SendEach("14.9250\r\n", 28);
        SendEach(Gauge::DiameterText(250 + up) + "\r\n", 1);
        SendEach(Gauge::DiameterText(250 - down) + "\r\n", 1);
        // All 30 readings are taken in before NewPart closes the part; otherwise some could fall
        // into the next one.
        EXPECT_TRUE(PumpUntil([&] { return study->Idle(); }));
        station->NewPart();
        EXPECT_TRUE(PumpUntil([&] { return study->Idle() && Written(); }));
        return digits;
    }
    // The study's CSV rows: record, part, operator, trial, diameter.
    struct Row {
        std::string record, part, op, trial, diameter;
    };
    std::vector<Row> StudyRows(long number) {
        const std::string text = Read(dir / "records" / "studies" / ("study-" + std::to_string(number) + ".csv"));
        CsvReader reader(text);
        CsvReader::Record record;
        std::vector<Row> rows;
        while (reader.Next(record))
            if (record.line > 1 && record.fields.size() > 7)
                rows.push_back({std::string(record.fields[0]), std::string(record.fields[4]),
                                std::string(record.fields[5]), std::string(record.fields[6]),
                                std::string(record.fields[7])});
        return rows;
    }
    // Runs the built program in the C.UTF-8 locale on the offscreen platform and waits up to 120
    // s; stdout comes first and stderr after it, so the JSON sits at the start of the text.
    static std::string RunProgram(const std::vector<std::string> &args, int &exitCode) {
        std::vector<std::string> argv{ROUNDNESS_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildProcess::Options options;
        options.environment = {{"LC_ALL", "C.UTF-8"}, {"QT_QPA_PLATFORM", "offscreen"}};
        ChildProcess program(argv, options);
        EXPECT_TRUE(program.Wait(120s));
        exitCode = program.ExitCode();
        return program.Stdout() + program.Stderr();
    }

    std::unique_ptr<ProcessStation> process;
    std::unique_ptr<StudyStation> study;
};

// The dialog as Gauge study… (Ctrl+G) opens it, filled in by `fill`, then OK.
void AnswerStudyDialog(const std::function<void(StudyDialog &)> &fill) {
    // Triggering the action runs the dialog modally and blocks, so a heap timer polls every 10 ms
    // for the modal StudyDialog and stops and deletes itself once it has found one.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, fill] {
        auto *dialog = dynamic_cast<StudyDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll->stop();
        poll->deleteLater();
        fill(*dialog);
        dialog->accept();
        // If accept refused the entries, the dialog stays open; reject closes it so the trigger
        // returns and the test's own checks report the failure.
        if (dialog->isVisible()) dialog->reject();
    });
    poll->start(10);
}

// Finds the action by its Ctrl+G shortcut; nullptr when no action has it.
QAction *StudyAction() {
    for (QAction *action : Form1->Widget()->actions())
        if (action->shortcut() == QKeySequence("Ctrl+G")) return action;
    return nullptr;
}

TEST_F(StudyStationTest, Type1StudyOfTwentyFivePlacementsAgreesInItsCsvPdfAndTheCommandLine) {
    Open();
    CountReadings();
    NewStudyStation();
    // The size limits 14.9225 to 14.9275 give the dialog's diameter tolerance 0.0050, and the
    // upper limit 0.0025 gives its roundness tolerance.
    station->SetLimits([] {
        Limits limits;
        Limits::Refusal refusal;
        EXPECT_TRUE(Limits::Read("0.0025", "14.9225", "14.9275", limits, refusal));
        return limits;
    }());
    // A part of the process before the study.
    Measure(1, 1);

    QAction *action = StudyAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Gauge study…");
    AnswerStudyDialog([](StudyDialog &dialog) {
        EXPECT_EQ(dialog.ToleranceDiameterField()->text(), "0.0050") << "size max − size min";
        EXPECT_EQ(dialog.ToleranceRoundnessField()->text(), "0.0025") << "the upper limit";
        dialog.MasterField()->setText("M1");
        dialog.OperatorField()->setText("Lin");
        dialog.PlacementsField()->setValue(25);
        dialog.ReferenceDiameterField()->setText("14.92500");
        // The reference is written with a comma, and the study still has to start from it.
        dialog.ReferenceRoundnessField()->setText("0,00010");
        // 25 placements are shown on 25 lines, with 24 line breaks between them.
        EXPECT_EQ(dialog.PlanView()->toPlainText().count('\n'), 24) << "the 25 placements shown beforehand";
    });
    action->trigger();
    ASSERT_TRUE(study->Running()) << Status();
    EXPECT_TRUE(QString::fromStdString(Place(StatusPlaces::MessagePlace))
                    .startsWith("Study 1 · master M1 · placement 1 of 25 — place the master"))
        << Status();

    std::map<int, std::vector<int>> sent;  // trial: the digits that count
    for (int t = 1; t <= 25; ++t) {
        // For t = 4 this sends 28 × 250, then 251 and 250, since up is 4 % 3 = 1 and down is 4 % 2
        // = 0.
        sent[t] = Measure(t % 3, t % 2);
        // The three extra readings make a part that adds no trial row but is written to parts.csv
        // with a study mark, which is the 27th study line counted below.
        if (t == 3) {
            // The guidance stays while readings come and go.
            SendEach("14.9250\r\n", 3);
            EXPECT_TRUE(QString::fromStdString(Place(StatusPlaces::MessagePlace))
                            .startsWith("Study 1 · master M1 · placement 4 of 25 — place the master"))
                << Status();
            const QImage window = Form1->Widget()->grab().toImage();
            // Crops the window from 40 px above the status line down to its bottom.
            const int top = Form1->StatusLine->Top() - 40;
            window.copy(0, top, window.width(), window.height() - top)
                .save(QStringLiteral(ROUNDNESS_TEST_PICTURES "/study-status-line-English.png"));
            station->NewPart();
        }
        if (t == 5) {
            // Taken back: placement 5 is measured again.
            study->DiscardLastTrial();
            EXPECT_EQ(study->TrialsIn(), 4);
            EXPECT_TRUE(QString::fromStdString(Place(StatusPlaces::MessagePlace)).contains("placement 5 of 25"));
            sent[t] = Measure(2, 0);
        }
    }
    // The report path is set once the 25th placement completes the study.
    ASSERT_TRUE(PumpUntil([&] { return !study->ReportPath().isEmpty(); })) << Status();
    EXPECT_FALSE(study->Running());
    ASSERT_NE(study->FiguresWindow(), nullptr);
    EXPECT_TRUE(study->FiguresWindow()->isVisible());
    study->FiguresWindow()->grab().save(QStringLiteral(ROUNDNESS_TEST_PICTURES "/study-figures-English.png"));

    // The CSV: the set-up, 26 trials and the discard, each diameter the mean
    // of what the gauge sent, rounded half up to 0.00001 mm.
    const std::vector<Row> rows = StudyRows(1);
    const std::string csvText = Read(dir / "records" / "studies" / "study-1.csv");
    // 28 rows: the setup, 26 trial rows (the 25 placements plus placement 5 again) and the
    // discard, which comes at 6 after trials 1 to 5.
    ASSERT_EQ(rows.size(), 28u) << csvText;
    EXPECT_EQ(rows[0].record, "setup");
    EXPECT_EQ(rows[6].record, "discard");
    EXPECT_EQ(rows[6].trial, "5");
    std::map<int, std::string> diameters;
    for (const Row &row : rows)
        if (row.record == "trial") {
            EXPECT_EQ(row.part, "M1");
            EXPECT_EQ(row.op, "Lin");
            diameters[std::stoi(row.trial)] = row.diameter;  // the later row of trial 5 counts
        }
    ASSERT_EQ(diameters.size(), 25u);
    long double sum = 0;
    for (const auto &[trial, digits] : sent) {
        long long tenthsOfSteps = 0;  // 0.00001 mm
        for (int d : digits) tenthsOfSteps += 10 * (149000 + d);
        // The mean of 30 readings in 0.00001 mm is tenthsOfSteps / 30, and (2x + 30) / 60 rounds
        // it half up; trial 5 again: 28 × 250 + 252 + 250 = 7502 steps, so x = 44775020 and
        // (89550040 + 30) / 60 = 1492501, written 14.92501.
        const long long rounded = (2 * tenthsOfSteps + 30) / 60;
        EXPECT_EQ(diameters[trial], Gauge::Fixed(rounded, 5)) << "trial " << trial;
        // Sums the rounded values in mm, so the expected mean is taken from what the CSV holds.
        sum += static_cast<long double>(rounded) / 100000.0L;
    }

    // The command line computes the same study from the CSV.
    int exitCode = -1;
    const std::string csv = (dir / "records" / "studies" / "study-1.csv").string();
    const std::string json = RunProgram({"--gauge-study", csv, "--json"}, exitCode);
    ASSERT_EQ(exitCode, 0) << json;
    const QJsonObject figures = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    const QJsonObject diameter = figures["diameter"].toObject();
    EXPECT_EQ(diameter["n"].toInt(), 25);
    EXPECT_NEAR(diameter["mean"].toDouble(), static_cast<double>(sum / 25), 1e-9) << json;
    // The tolerance comes from the dialog's 0.0050 and the reference from "14.92500".
    EXPECT_NEAR(diameter["tolerance"].toDouble(), 0.005, 1e-12);
    EXPECT_NEAR(diameter["reference"].toDouble(), 14.925, 1e-12);
    ASSERT_TRUE(diameter["cg"].isDouble()) << json;

    // The report says the figures the command line gives.
    ASSERT_EQ(study->ReportPath().toStdString(), (dir / "records" / "studies" / "study-1.pdf").string());
    // pdftotext writes the report's text to stdout, and the Cg and Cgk from the command line, with
    // two decimals, must appear in it.
    ChildProcess pdftotext({"pdftotext", study->ReportPath().toStdString(), "-"});
    ASSERT_TRUE(pdftotext.Wait(60s));
    char cg[64];
    std::snprintf(cg, sizeof cg, "Cg %.2f, Cgk %.2f", diameter["cg"].toDouble(), diameter["cgk"].toDouble());
    EXPECT_NE(pdftotext.Stdout().find(cg), std::string::npos) << cg << " in\n" << pdftotext.Stdout();
    EXPECT_NE(pdftotext.Stdout().find("Operators: Lin"), std::string::npos);

    // Study measurements are in parts.csv, marked, and never in the process.
    Measure(0, 0);
    const std::vector<std::string> parts = Lines(Read(dir / "records" / "parts.csv"));
    // The header, part 1, 26 study measurements and the one left after
    // three readings, the part after the study.
    ASSERT_EQ(parts.size(), 1u + 1 + 27 + 1);
    for (std::size_t i = 2; i <= 28; ++i) EXPECT_NE(parts[i].find(",study-1/M1/Lin/"), std::string::npos) << parts[i];
    // Only the parts before and after the study reach the process; history numbers them 1 and 29
    // because the 27 study measurements in between still take part numbers.
    EXPECT_EQ(process->Monitor().Parts(), 2);
    const std::vector<ProcessPart> history = ProcessHistory::Load(dir / "records");
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].part, 1);
    EXPECT_EQ(history[1].part, 29);
    EXPECT_EQ(Status().find("Study"), std::string::npos) << "no guidance after the study: " << Status();
}

TEST_F(StudyStationTest, ReopenedTrialIsTakenBackAndAStudyIsContinuedAfterARestart) {
    Open();
    CountReadings();
    NewStudyStation();
    StudyFile::Setup setup;
    // A type 3 study of 2 parts, one operator and 2 trials: a plan of four placements.
    setup.type = 3;
    setup.parts = "2";
    setup.operators = {"Lin"};
    setup.trials = 2;
    setup.toleranceDiameter = 0.005L;
    std::mt19937 random(3);
    const std::vector<StudyPlan::Placement> plan = StudyPlan::Crossed(2, {"Lin"}, 2, random);
    QString error;
    ASSERT_TRUE(study->Start(setup, plan, error)) << error.toStdString();
    Measure(1, 0);
    // Its last reading taken back reopens the part: the trial no longer
    // counts until the part is complete again.
    SendEach("14.9250\r\n", 28);
    SendEach("14.9252\r\n", 2);
    ASSERT_TRUE(PumpUntil([&] { return study->Idle(); }));
    EXPECT_EQ(study->TrialsIn(), 2);
    // Taking back the last reading leaves 29, reopens the part and drops the trial; the next
    // reading completes it again and writes it anew after a discard row.
    station->DiscardLastReading();
    ASSERT_TRUE(PumpUntil([&] { return study->Idle(); }));
    EXPECT_EQ(study->TrialsIn(), 1);
    SendEach("14.9253\r\n", 1);
    ASSERT_TRUE(PumpUntil([&] { return study->Idle(); }));
    EXPECT_EQ(study->TrialsIn(), 2);
    std::vector<Row> rows = StudyRows(1);
    ASSERT_EQ(rows.size(), 5u) << Read(dir / "records" / "studies" / "study-1.csv");
    EXPECT_EQ(rows[3].record, "discard");
    EXPECT_EQ(rows[4].part + "/" + rows[4].op + "/" + rows[4].trial,
              plan[1].part + "/Lin/" + std::to_string(plan[1].trial));
    EXPECT_EQ(rows[4].diameter, "14.92502") << "28 × 250, 252 and 253: 7505 / 30 = 250.17 steps";

    // The program ends in the middle of the study; the next run finds it.
    station->NewPart();
    study.reset();
    process.reset();
    station.reset();
    NewStation();
    NewStudyStation();
    EXPECT_NE(Status().find("Gauge study 1 is not finished"), std::string::npos) << Status();
    EXPECT_FALSE(study->Running());
    ASSERT_EQ(study->Unfinished(), 1);
    // Continuing counts the 2 trials already written and guides to plan[2], the third placement.
    ASSERT_TRUE(study->Continue(1, error)) << error.toStdString();
    EXPECT_EQ(study->TrialsIn(), 2);
    const QString next = QString("Study 1 · part %1 · operator Lin · trial %2 — place the part")
                             .arg(QString::fromStdString(plan[2].part))
                             .arg(plan[2].trial);
    EXPECT_TRUE(QString::fromStdString(Place(StatusPlaces::MessagePlace)).startsWith(next)) << Status();
    // Leaving keeps it unfinished; continued again, it goes on where it was.
    study->Leave();
    EXPECT_EQ(Status().find("Study 1 ·"), std::string::npos) << Status();
    ASSERT_TRUE(study->Continue(1, error)) << error.toStdString();
    // The last two placements complete the study, which writes the report and leaves nothing
    // unfinished.
    Measure(0, 1);
    Measure(2, 2);
    ASSERT_TRUE(PumpUntil([&] { return !study->ReportPath().isEmpty(); })) << Status();
    EXPECT_EQ(study->Unfinished(), 0);

    int exitCode = -1;
    const std::string csv = (dir / "records" / "studies" / "study-1.csv").string();
    const std::string json = RunProgram({"--gauge-study", csv, "--json"}, exitCode);
    ASSERT_EQ(exitCode, 0) << json;
    const QJsonObject diameter =
        QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["diameter"].toObject();
    EXPECT_EQ(diameter["type"].toInt(), 3);
    EXPECT_EQ(diameter["parts"].toInt(), 2);
    EXPECT_EQ(diameter["trials"].toInt(), 2);
    // Every part measured here carried a study mark, so the process history has no parts.
    EXPECT_TRUE(ProcessHistory::Load(dir / "records").empty()) << "every part was a study's";

    // The change log holds the study's begin, each leave and continue, and its end.
    std::vector<std::string> logged;
    const ChangeHistory changes = ChangeHistory::Load(dir / "records");
    for (const ChangeRow &row : changes.All())
        if (row.what == "gauge_study") logged.push_back(row.old + ">" + row.now + " " + row.reason);
    // Each entry reads old>now and the reason; the restart adds no "left", so the first
    // "continued" comes straight after "begun".
    EXPECT_EQ(logged, (std::vector<std::string>{">study 1 begun", ">study 1 continued", "study 1> left",
                                                ">study 1 continued", "study 1> ended"}));
}

TEST_F(StudyStationTest, ATypedPartIdThatIsAStudysMarkIsNotTaken) {
    Open();
    QString warning;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *input = dynamic_cast<QInputDialog *>(modal)) {
            input->setTextValue("study-2/1/A/1");
            input->accept();
        } else if (auto *box = dynamic_cast<QMessageBox *>(modal)) {
            warning = box->text();
            box->accept();
        }
    });
    poll.start(10);
    for (QAction *action : Form1->Widget()->actions())
        if (action->shortcut() == QKeySequence("Ctrl+I")) action->trigger();
    EXPECT_TRUE(warning.contains("study-<n>/")) << warning.toStdString();
    // The refused id leaves the part id empty.
    EXPECT_EQ(station->PartId(), "") << "a part of production stays in the process";
}

struct DialogCase {
    const char *name;
    std::function<void(StudyDialog &)> fill;
    // The exact message expected from Problem after accept.
    QString problem;  // empty: taken
};

// Each case fills a new dialog made with empty Limits and accepts it; a refusal sets Problem and
// leaves the dialog rejected.
TEST_F(StudyStationTest, DialogRefusesWhatCannotBeAStudyAndSaysWhy) {
    Limits limits;
    const DialogCase cases[] = {
        {"type 1 without a reference",
         [](StudyDialog &d) {
             d.OperatorField()->setText("Lin");
             d.ToleranceDiameterField()->setText("0.005");
             d.ToleranceRoundnessField()->setText("0.0025");
         },
         "The master's diameter '' is not a value in mm above zero with at most 5 decimals."},
        {"a name with a blank",
         [](StudyDialog &d) {
             d.OperatorField()->setText("Anna Lee");
             d.ToleranceDiameterField()->setText("0.005");
             d.ToleranceRoundnessField()->setText("0.0025");
         },
         "The operator 'Anna Lee': a name is one word, without blanks, '/', ';' or ','."},
        {"a tolerance finer than the file keeps",
         [](StudyDialog &d) { d.ToleranceDiameterField()->setText("0.000001"); },
         "The diameter tolerance '0.000001' is not a value in mm above zero with at most 5 decimals."},
        {"type 2 with one operator",
         [](StudyDialog &d) {
             // By the messages, index 1 is type 2 and index 2 is type 3.
             d.TypeField()->setCurrentIndex(1);
             d.OperatorsField()->setText("A");
         },
         "A type 2 study has two operators or more; with one it is a type 3 study."},
        {"an operator twice",
         [](StudyDialog &d) {
             d.TypeField()->setCurrentIndex(1);
             d.OperatorsField()->setText("A, B, A");
         },
         "The operator 'A' is named twice."},
        {"α out of range",
         [](StudyDialog &d) {
             d.TypeField()->setCurrentIndex(2);
             d.AlphaField()->setText("1.5");
         },
         "α '1.5' is not a number from 0.000001 to 0.999999 with at most 6 decimals."},
        {"α finer than the file keeps",
         [](StudyDialog &d) {
             d.TypeField()->setCurrentIndex(2);
             d.AlphaField()->setText("0.0000001");
         },
         "α '0.0000001' is not a number from 0.000001 to 0.999999 with at most 6 decimals."},
        {"type 3 without tolerances", [](StudyDialog &d) { d.TypeField()->setCurrentIndex(2); }, {}},
    };
    for (const DialogCase &c : cases) {
        StudyDialog dialog(limits);
        c.fill(dialog);
        dialog.accept();
        EXPECT_EQ(dialog.Problem(), c.problem) << c.name;
        EXPECT_EQ(dialog.result(), c.problem.isEmpty() ? QDialog::Accepted : QDialog::Rejected) << c.name;
        // Left at its other defaults, the type 3 case takes the operator A, 10 parts and 3 trials,
        // and does not set a diameter tolerance.
        if (c.problem.isEmpty()) {
            EXPECT_EQ(dialog.Setup().type, 3);
            EXPECT_EQ(dialog.Setup().operators, std::vector<std::string>{"A"}) << "the first of the names";
            EXPECT_FALSE(dialog.Setup().toleranceDiameter) << "no % of the tolerance without one";
            EXPECT_EQ(dialog.Plan().size(), 30u) << "10 parts × 3 trials";
            // The plan taken is the one shown.
            EXPECT_TRUE(dialog.PlanView()->toPlainText().startsWith(
                QString("1. part %1 · operator A · trial 1").arg(QString::fromStdString(dialog.Plan()[0].part))));
        }
    }
}

// translated is what Translations::Install is expected to return for the locale.
struct LanguageCase {
    const char *name;
    QLocale locale;
    bool translated;
};

class StudyLanguageTest : public StudyStationTest, public testing::WithParamInterface<LanguageCase> {
protected:
    void TearDown() override {
        // Sets the C locale back, so later tests see the English texts.
        Translations::Install(QLocale::c());
        StudyStationTest::TearDown();
    }
};

TEST_P(StudyLanguageTest, DialogAndGuidanceInTheOperatorsLanguage) {
    const LanguageCase &c = GetParam();
    // English is expected to return false and Traditional Chinese true.
    EXPECT_EQ(Translations::Install(c.locale), c.translated);
    Open();
    CountReadings();
    NewStudyStation();
    Limits limits;
    StudyDialog dialog(limits, Form1->Widget());
    dialog.show();
    ASSERT_TRUE(PumpUntil([&] { return dialog.isVisible(); }));
    dialog.grab().save(QStringLiteral(ROUNDNESS_TEST_PICTURES "/study-dialog-type1-%1.png").arg(QLatin1String(c.name)));
    // Type 2 with the dialog's defaults has to be accepted and start.
    dialog.TypeField()->setCurrentIndex(1);
    // Kept beside the test program for a look by eye.
    dialog.grab().save(QStringLiteral(ROUNDNESS_TEST_PICTURES "/study-dialog-%1.png").arg(QLatin1String(c.name)));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.Problem().toStdString();
    QString error;
    ASSERT_TRUE(study->Start(dialog.Setup(), dialog.Plan(), error)) << error.toStdString();
    // Three readings arrive before the guidance is read, and the guidance must stay in place
    // through them.
    SendEach("14.9250\r\n", 3);
    const QString guidance = QString::fromStdString(Place(StatusPlaces::MessagePlace));
    EXPECT_TRUE(guidance.startsWith(study->Guidance())) << guidance.toStdString();
    // The English texts appear only when no translation was installed.
    EXPECT_EQ(guidance.contains("place the part"), !c.translated) << guidance.toStdString();
    EXPECT_EQ(guidance.contains("Study 1"), !c.translated) << guidance.toStdString();
    const QImage window = Form1->Widget()->grab().toImage();
    const int top = Form1->StatusLine->Top() - 40;
    window.copy(0, top, window.width(), window.height() - top)
        .save(QStringLiteral(ROUNDNESS_TEST_PICTURES "/study-guidance-%1.png").arg(QLatin1String(c.name)));
}

// Each case's name becomes its test's suffix and the names of its pictures.
INSTANTIATE_TEST_SUITE_P(
    Languages, StudyLanguageTest,
    testing::Values(LanguageCase{"English", QLocale(QLocale::English, QLocale::UnitedStates), false},
                    LanguageCase{"TraditionalChinese",
                                 QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan), true}),
    [](const testing::TestParamInfo<LanguageCase> &p) { return std::string(p.param.name); });

}  // namespace
