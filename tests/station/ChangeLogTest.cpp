// Who measured and who changed what, in the window: sign in, the limits
// changed through their dialog with a reason, a new baseline, sign out. Each
// is one row of changes.csv, written before it takes effect; the part rows
// name the operator; the status line names who is signed in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "CsvReader.h"
#include "LimitsDialog.h"
#include "ProcessStation.h"
#include "ProgramVersion.h"
#include "RecordKinds.h"
#include "StationFixture.h"
#include "Translations.h"

namespace {

namespace fs = std::filesystem;

class ChangeLogTest : public StationFixture {
protected:
    static QString Tool(const QString &program, const QStringList &arguments) {
        QProcess tool;
        tool.start(program, arguments);
        EXPECT_TRUE(tool.waitForFinished(60000)) << program.toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    void TearDown() override {
        process.reset();
        StationFixture::TearDown();
    }
    // Answers the next modal dialog as it opens (the command waits in it).
    static void Answer(const std::function<void(QWidget *)> &answer) {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, answer] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        });
        poll->start(10);
    }
    // changes.csv as "operator|what|old|new|reason", the start's rows left out.
    std::vector<std::string> Changes() const {
        const std::string text = Read(dir / "records" / "changes.csv");
        CsvReader reader(text);
        CsvReader::Record r;
        std::vector<std::string> rows;
        reader.Next(r);
        while (reader.Next(r)) {
            EXPECT_EQ(r.fields.size(), 7u);
            EXPECT_EQ(r.fields[6], Gauge::kProgramVersion);
            const std::string what(r.fields[2]);
            if (what == "start" || what == "port" || what == "records_folder") continue;
            rows.push_back(std::string(r.fields[1]) + "|" + what + "|" + std::string(r.fields[3]) + "|" +
                           std::string(r.fields[4]) + "|" + CsvReader::Text(r.fields[5]));
        }
        return rows;
    }
    std::unique_ptr<ProcessStation> process;
};

TEST_F(ChangeLogTest, SignInLimitsWithAReasonANewBaselineAndSignOutAreOneRowEach) {
    Open();
    CountReadings();
    process = std::make_unique<ProcessStation>(Form1, *station);
    // Without sign-in in use the part place is as it always was.
    EXPECT_EQ(Place(StatusPlaces::PartPlace), "Part 1") << Status();

    // Typed with the Enter a badge scanner sends.
    Answer([](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        ASSERT_NE(input, nullptr);
        input->setTextValue("17\r\n");
        input->accept();
    });
    commands->AskSignIn();
    EXPECT_EQ(station->Operator(), "17");
    EXPECT_EQ(Place(StatusPlaces::PartPlace), "Operator 17 · Part 1") << Status();
    EXPECT_FALSE(Form1->StatusLine->PlaceAt(StatusPlaces::PartPlace).background);

    Answer([](QWidget *dialog) {
        auto *limits = dynamic_cast<LimitsDialog *>(dialog);
        ASSERT_NE(limits, nullptr);
        limits->RoundnessField()->setText("0.0030");
        limits->SizeMaxField()->setText("14.9300");
        limits->ReasonField()->setText("drawing revision C,\nsigned off by QA");
        limits->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    commands->AskLimits();
    EXPECT_EQ(station->ToleranceText(), "0.003");

    SendEach("14.9250\r\n", 30);
    QString error;
    ASSERT_TRUE(process->NewBaseline("wheel dressed", error)) << error.toStdString();

    commands->SignOut();
    EXPECT_EQ(station->Operator(), "");
    EXPECT_EQ(Place(StatusPlaces::PartPlace), "Nobody signed in · Part 1 · PASS") << Status();
    Form1->NewPart();
    EXPECT_EQ(Place(StatusPlaces::PartPlace), "Nobody signed in · Part 2") << Status();
    EXPECT_EQ(Form1->StatusLine->PlaceAt(StatusPlaces::PartPlace).background, static_cast<TColor>(0x0000BFFF))
        << "amber while nobody is signed in";
    // Nothing refused: the next part is recorded, with nobody as its operator.
    SendEach("14.9260\r\n", 30);

    const std::vector<std::string> expected = {
        "|sign_in||17|",
        "17|tolerance||0.003|drawing revision C, signed off by QA",
        "17|size_max||14.9300|drawing revision C, signed off by QA",
        "17|baseline|1|2|wheel dressed",
        "17|sign_out|17||",
    };
    EXPECT_EQ(Changes(), expected);

    const std::string parts = Read(dir / "records" / "parts.csv");
    CsvReader reader(parts);
    CsvReader::Record r;
    std::vector<std::string> who;
    reader.Next(r);
    const RecordKind &kind = RecordKinds::Parts();
    while (reader.Next(r)) {
        ASSERT_EQ(r.fields.size(), kind.Columns().size());
        who.push_back(std::string(r.fields[kind.At("operator")]) + "|" +
                      std::string(r.fields[kind.At("program_version")]) + "|" +
                      std::string(r.fields[kind.At("gauge")]));
    }
    const std::string rest = std::string("|") + Gauge::kProgramVersion + "|" + gauge.DevicePath();
    EXPECT_EQ(who, (std::vector<std::string>{"17" + rest, rest}));

    // The process report lists the stage's changes, in the user's language;
    // its page kept beside the test program for a look by eye.
    for (const QLocale &locale :
         {QLocale::c(), QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)}) {
        Translations::Install(locale);
        const QString pdf = process->WriteReport(error);
        ASSERT_FALSE(pdf.isEmpty()) << error.toStdString();
        const QString text = Tool("pdftotext", {"-layout", "-enc", "UTF-8", "-f", "3", pdf, "-"});
        const bool chinese = locale != QLocale::c();
        for (const QString &words :
             {chinese ? QString::fromUtf8("階段 2 期間的變更") : QString("Changes during stage 2"),
              chinese ? QString::fromUtf8("新基準（階段）") : QString("new baseline (stage)"), QString("wheel dressed"),
              chinese ? QString::fromUtf8("登出") : QString("signed out")})
            EXPECT_TRUE(text.contains(words)) << words.toStdString() << "\nin: " << text.toStdString();
        EXPECT_FALSE(text.contains("drawing revision C")) << "a change of stage 1";
        // A page per characteristic and the changes' page, each counted in every page's number.
        for (const int page : {3, 5}) {
            const QString number = QCoreApplication::translate("ProcessReportPdf", "page %1 of %2").arg(page).arg(5);
            EXPECT_TRUE(text.contains(number)) << number.toStdString() << "\nin: " << text.toStdString();
        }
        Tool("pdftoppm", {"-r", "80", "-png", "-f", "3", "-singlefile", pdf,
                          QStringLiteral(ROUNDNESS_TEST_PICTURES "/process-changes-%1").arg(chinese ? "zh_TW" : "C")});
    }
    Translations::Install(QLocale::c());

    // The last logged values are what the next start compares with: nothing new.
    const std::size_t before = Changes().size();
    Application->DestroyForms();
    process.reset();
    station.reset();
    EXPECT_EQ(Changes().size(), before + 1) << "the stop";
}

}  // namespace
