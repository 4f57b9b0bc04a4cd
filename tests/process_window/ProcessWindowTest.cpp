// The process window and its report on the offscreen platform, over
// generated records: what they show, and pictures to check by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <fstream>
#include <random>

#include "GaugeFacts.h"
#include "PartRow.h"
#include "ProcessReportPdf.h"
#include "ProcessWindow.h"
#include "Records.h"
#include "Stages.h"
#include "TempFolder.h"

namespace {

// A history of `parts` parts: stage 1 settles, then the roundness creeps up
// (the wheel wears); stage 2 begins after a dressing at part `dressed`.
void WriteHistory(const std::filesystem::path &folder, long parts, long dressed) {
    std::ofstream out(folder / "parts.csv");
    out << Records::PartsHeader() << '\n';
    std::mt19937 random(3);
    std::uniform_int_distribution<int> noise(0, 8), centre(197, 203);
    for (long p = 1; p <= parts; ++p) {
        PartRow row;
        row.part = p;
        row.started = row.finished = "2026-12-15T09:00:00.000+01:00";
        row.complete = true;
        Failure error;
        Tolerance::Parse("0.0030", row.tolerance, error);
        row.sizeMinMm = "14.9150";
        row.sizeMaxMm = "14.9250";
        const int wear = p < dressed && p > 60 ? static_cast<int>((p - 60) / 12) : 0;
        const int spread = 30 + noise(random) + wear, base = centre(random);
        for (int i = 0; i < Gauge::kMaxSamples; ++i)
            row.digits.push_back(base + (i == 1 ? spread : i % 5 == 0 ? spread / 2 : 0));
        out << row.Line() << '\n';
    }
    out.close();
    ASSERT_FALSE(Stages::Add(folder, {2, dressed, "2026-12-15T12:00:00.000+01:00", "wheel dressed"}));
}

// 40 parts of a steady process but part 10: its roundness 0.0040 mm, its
// diameter far off, both in the base of stage 1.
void WriteOutlierInTheBase(const std::filesystem::path &folder) {
    std::ofstream out(folder / "parts.csv");
    out << Records::PartsHeader() << '\n';
    std::mt19937 random(5);
    std::uniform_int_distribution<int> noise(0, 8), centre(197, 203);
    for (long p = 1; p <= 40; ++p) {
        PartRow row;
        row.part = p;
        row.started = row.finished = "2026-12-15T09:00:00.000+01:00";
        row.complete = true;
        Failure error;
        Tolerance::Parse("0.0060", row.tolerance, error);
        const int spread = p == 10 ? 80 : 22 + noise(random), base = p == 10 ? 240 : centre(random);
        for (int i = 0; i < Gauge::kMaxSamples; ++i) row.digits.push_back(base + (i == 1 ? spread : 0));
        out << row.Line() << '\n';
    }
}

std::string Text(const QString &pdf) {
    QProcess tool;
    tool.start("pdftotext", {"-layout", pdf, "-"});
    tool.waitForFinished(60000);
    return tool.readAllStandardOutput().toStdString();
}

TEST(ProcessWindowTest, ChartsTheWholeHistoryWithSignalsAndAFewPointsAPixel) {
    TempFolder dir;
    WriteHistory(dir.Path(), 20000, 19901);
    ProcessWindow window(QString::fromStdString(dir.Path().string()));
    window.resize(1100, 820);
    window.show();
    // Twenty thousand parts, but a few points a pixel on the chart.
    EXPECT_GT(window.Individuals().ShownPoints(), 100);
    EXPECT_LE(window.Individuals().ShownPoints(), 4 * window.Individuals().width() + 8);
    // Zoomed in to a few parts: each part a point.
    window.ShowParts(19950.5, 19980.5);
    EXPECT_EQ(window.Individuals().ShownPoints(), 30);
    EXPECT_EQ(window.MovingRanges().ShownPoints(), 30);
}

TEST(ProcessWindowTest, FollowsNewPartsAndNewStages) {
    TempFolder dir;
    WriteHistory(dir.Path(), 240, 181);
    ProcessWindow window(QString::fromStdString(dir.Path().string()));
    window.resize(1100, 820);
    window.show();
    window.ShowParts(200.5, 240.5);
    // The rules are run by the process's owner, once a part; the window draws what they found.
    ProcessMonitor monitor(ProcessRecords::Load(dir.Path()));
    ProcessPart part;
    part.part = 241;
    part.roundness = 900;  // far above: R1
    part.diameter = 149200000;
    window.PartCompleted(part, monitor.Add(part));
    // The end was in view: it still is, with the new part marked.
    EXPECT_DOUBLE_EQ(window.Individuals().RangeEnd(), 241.5);
    EXPECT_EQ(window.Individuals().ShownPoints(), 40);  // parts 202 ... 241
    // Taken up at once, with the rule it fired; the figures follow.
    const ProcessChartData::Stage &last = window.Data().StageList().back();
    EXPECT_EQ(window.Data().Figures(last).n, 60);
    ASSERT_NE(window.Data().SignalsAt(241), nullptr);
    EXPECT_EQ(window.Data().SignalsAt(241)->front().rule, 1);
    window.RefreshFigures();
    EXPECT_EQ(window.Data().Figures(window.Data().StageList().back()).n, 61);
    window.StageBegun({3, 242, "2026-12-15T13:00:00.000+01:00", "new batch"});
    monitor.NewStage(3, 242);
    part.part = 242;
    part.roundness = 170;
    window.PartCompleted(part, monitor.Add(part));
    EXPECT_DOUBLE_EQ(window.Individuals().RangeEnd(), 242.5);
}

// The largest diameter is not among what the owner watches: its chart runs
// its rules itself as parts come, with the stage's figures' results.
TEST(ProcessWindowTest, TheLargestDiameterFollowsNewPartsWithItsOwnRules) {
    TempFolder dir;
    WriteHistory(dir.Path(), 240, 181);
    ProcessRecords records = ProcessRecords::Load(dir.Path());
    ProcessChartData chart(records, Characteristic::DiameterMax);
    for (const auto &[number, largest, fires] :
         {std::tuple{241L, 149240000LL, false}, std::tuple{242L, 149400000LL, true}}) {
        ProcessPart part;
        part.part = number;
        part.roundness = 170;
        part.diameter = 149200000;
        part.diameterMin = 149195000;
        part.diameterMax = largest;
        records.Add(part);
        ASSERT_TRUE(chart.Follow(records, part, {}));
        EXPECT_EQ(chart.SignalsAt(number) != nullptr, fires) << number;
        // As the stage's figures find them from the records.
        const ProcessChartData fresh(records, Characteristic::DiameterMax);
        EXPECT_EQ(fresh.SignalsAt(number) != nullptr, fires) << number;
        if (fires) {
            EXPECT_EQ(chart.SignalsAt(number)->front().rule, fresh.SignalsAt(number)->front().rule);
        }
    }
    EXPECT_DOUBLE_EQ(chart.Values().back(), 14.94);
}

TEST(ProcessWindowTest, TheBaseIsReviewedByExcludingAPointOrAcceptingAndTheReviewIsKept) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "Qt's image threads are not visible to ThreadSanitizer";
#endif
    TempFolder dir;
    WriteOutlierInTheBase(dir.Path());
    const QString folder = QString::fromStdString(dir.Path().string());
    for (const char *language : {"en", "zh_TW"}) {
        TempFolder copy;
        std::filesystem::copy(dir.Path() / "parts.csv", copy.Path() / "parts.csv");
        const QString records = QString::fromStdString(copy.Path().string());
        QTranslator translator;
        if (std::string(language) != "en") {
            ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/roundness_zh_TW.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        ProcessWindow window(records);
        window.resize(1100, 820);
        window.show();
        const CharacteristicFigures &before = window.Data().Figures(window.Data().StageList().front());
        EXPECT_STREQ(before.LimitsStatus(), "review");
        EXPECT_TRUE(window.Data().BaseSignals().count(10));
        const long double uclBefore = before.limits->ucl;
        EXPECT_TRUE(window.grab().toImage().save(
            QStringLiteral(ROUNDNESS_PICTURES "/process-window-review-%1.png").arg(language)));

        QString error;
        EXPECT_FALSE(window.ExcludeFromBaseline(35, "after the base", error));
        EXPECT_FALSE(error.isEmpty());
        ASSERT_TRUE(window.ExcludeFromBaseline(10, "dirt on the part, cleaned", error)) << error.toStdString();
        const CharacteristicFigures &after = window.Data().Figures(window.Data().StageList().front());
        EXPECT_TRUE(window.Data().Excluded().count(10));
        EXPECT_EQ(after.excluded, std::vector<long>{10});
        EXPECT_EQ(after.limits->n, 25);
        EXPECT_EQ(after.limits->end, 26);
        EXPECT_LT(after.limits->ucl, uclBefore);
        EXPECT_EQ(window.Data().Values().size(), 40u);  // part 10 still on the chart
        EXPECT_TRUE(window.grab().toImage().save(
            QStringLiteral(ROUNDNESS_PICTURES "/process-window-excluded-%1.png").arg(language)));

        // Kept across a restart; an acceptance ends the review of what is left.
        ASSERT_TRUE(window.AcceptBaseline(1, "seen", error)) << error.toStdString();
        ProcessWindow again(records);
        const CharacteristicFigures &kept = again.Data().Figures(again.Data().StageList().front());
        EXPECT_EQ(kept.excluded, std::vector<long>{10});
        EXPECT_TRUE(kept.baseAccepted);
        EXPECT_STRNE(kept.LimitsStatus(), "review");
        QCoreApplication::removeTranslator(&translator);
    }
}

TEST(ProcessWindowTest, PicturesOfTheWindowAndTheReportInEnglishAndChinese) {
#if defined(__SANITIZE_THREAD__)
    // Qt draws and writes pictures on its own thread pool, whose futex locks
    // ThreadSanitizer cannot see: it would report Qt's hand-over as a race.
    GTEST_SKIP() << "Qt's image threads are not visible to ThreadSanitizer";
#endif
    TempFolder dir;
    WriteHistory(dir.Path(), 240, 181);
    const QString folder = QString::fromStdString(dir.Path().string());
    for (const char *language : {"en", "zh_TW"}) {
        QTranslator translator;
        if (std::string(language) != "en") {
            ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/roundness_zh_TW.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        {
            ProcessWindow window(folder);
            window.resize(1100, 820);
            window.show();
            window.ShowParts(0.5, 240.5);
            const QImage picture = window.grab().toImage();
            EXPECT_TRUE(picture.save(QStringLiteral(ROUNDNESS_PICTURES "/process-window-%1.png").arg(language)));
            // Stage 1 drifts: its capability says it is not stable and gives no Cp.
            QComboBox *stages = nullptr;  // the stages' box: two stages, where the characteristics are four
            for (QComboBox *box : window.findChildren<QComboBox *>())
                if (box->count() == 2) stages = box;
            ASSERT_NE(stages, nullptr);
            stages->setCurrentIndex(0);
            window.RefreshFigures();
            QString said;
            for (const QLabel *label : window.findChildren<QLabel *>()) said += label->text() + "\n";
            const QString unstable = QCoreApplication::translate(
                "CapabilityPanel", "not stable: %1 beyond the limits, %2 moving ranges beyond theirs");
            EXPECT_TRUE(said.contains(unstable.left(unstable.indexOf("%1")))) << said.toStdString();
            EXPECT_TRUE(window.grab().toImage().save(
                QStringLiteral(ROUNDNESS_PICTURES "/process-window-unstable-%1.png").arg(language)));
        }
        const QString pdf = QStringLiteral(ROUNDNESS_PICTURES "/process-stage-1-%1.pdf").arg(language);
        const ProcessRecords records = ProcessRecords::Load(dir.Path());
        ASSERT_FALSE(ProcessReportPdf::Write(records, 1, pdf, QStringLiteral("grinder 4")));
        const std::string text = Text(pdf);
        if (std::string(language) == "en") {
            EXPECT_NE(text.find("Process report: Roundness, stage 1"), std::string::npos) << text;
            EXPECT_NE(text.find("Process report: Mean diameter, stage 1"), std::string::npos) << text;
            EXPECT_NE(text.find("Ppk (Weibull quantiles)"), std::string::npos) << text;
            EXPECT_NE(text.find("Cpk (σ within)"), std::string::npos) << text;
            EXPECT_NE(text.find("Ppk (overall s)"), std::string::npos) << text;
            // The histogram's diameters whole, not cut to "14.91…".
            EXPECT_EQ(text.find("14.91…"), std::string::npos) << text;
            EXPECT_EQ(text.find("14.91..."), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find("真圓度"), std::string::npos) << text;
        }
        QCoreApplication::removeTranslator(&translator);
    }
    // Vectors only: no picture in the page.
    QProcess images;
    images.start("pdfimages", {"-list", QStringLiteral(ROUNDNESS_PICTURES "/process-stage-1-en.pdf")});
    images.waitForFinished(60000);
    EXPECT_EQ(images.readAllStandardOutput().count('\n'), 2);  // the list's heading alone
    QProcess info;
    info.start("pdfinfo", {QStringLiteral(ROUNDNESS_PICTURES "/process-stage-1-en.pdf")});
    info.waitForFinished(60000);
    // A page per characteristic, and the stage's changes (none logged here).
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages: +5\\n")));
}

// Every label, combo box and button of the window shows its whole text: a
// label that wraps is tall enough for its lines, one that does not is wide
// enough, whatever the language.
void ExpectNothingCut(const QWidget &window) {
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        SCOPED_TRACE(label->text().left(60).toStdString());
        if (label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        } else {
            EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_GE(label->height(), label->sizeHint().height());
        }
    }
    for (const QComboBox *box : window.findChildren<QComboBox *>()) {
        SCOPED_TRACE(box->currentText().toStdString());
        EXPECT_GE(box->width(), box->sizeHint().width());
    }
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->width(), button->sizeHint().width());
    }
}

TEST(ProcessWindowTest, OpensWithinASmallScreenWithNothingCutAndKeepsItsSize) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "Qt's image threads are not visible to ThreadSanitizer";
#endif
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    TempFolder dir, config;
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray(config.Path().string().c_str()));
    WriteHistory(dir.Path(), 240, 181);
    const QString folder = QString::fromStdString(dir.Path().string());
    for (const char *language : {"en", "zh_TW"}) {
        SCOPED_TRACE(language);
        QTranslator translator;
        if (std::string(language) != "en") {
            ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/roundness_zh_TW.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        std::filesystem::remove_all(config.Path() / "roundness");
        {
            ProcessWindow window(folder);
            window.show();
            QApplication::processEvents();
            EXPECT_LE(window.frameGeometry().width(), 1366);
            EXPECT_LE(window.frameGeometry().height(), 768 - 30);  // room for a panel
            // Each characteristic in turn: the first box chooses it.
            QComboBox *characteristic = window.findChildren<QComboBox *>().front();
            ASSERT_EQ(characteristic->count(), 4);
            for (int c = 0; c < characteristic->count(); ++c) {
                characteristic->setCurrentIndex(c);
                QApplication::processEvents();
                ExpectNothingCut(window);
                EXPECT_TRUE(window.grab().toImage().save(
                    QStringLiteral(ROUNDNESS_PICTURES "/process-window-1366x768-%1-%2.png").arg(language).arg(c)));
            }
            window.resize(1000, 600);
            window.close();
        }
        {
            // Opened again at the size it was closed with.
            ProcessWindow window(folder);
            EXPECT_EQ(window.size(), QSize(1000, 600));
            window.show();
            QApplication::processEvents();
            ExpectNothingCut(window);
        }
        QCoreApplication::removeTranslator(&translator);
    }
    qputenv("XDG_CONFIG_HOME", home);
}

}  // namespace

int main(int argc, char **argv) {
    // A screen of 1366×768, the smallest the station's window must fit, and
    // settings of the tests' own.
    const TempFolder home;
    const std::filesystem::path screens = home.Path() / "screens.json";
    std::ofstream(screens) << R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screens.string().c_str());
    qputenv("XDG_CONFIG_HOME", QByteArray((home.Path() / "config").string().c_str()));
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
