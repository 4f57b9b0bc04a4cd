// The one-page part report: written for a synthetic part, then read back with
// poppler's tools as anyone filing it would see it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "FormAnalysis.h"
#include "PartReport.h"
#include "SyntheticPart.h"

using namespace synthetic_part;

namespace {

// Runs one of poppler's tools and returns its standard output.
QString RunTool(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << program.toStdString() << " did not start (scripts/setup.sh installs poppler-utils)";
        return {};
    }
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << QString::fromUtf8(process.readAllStandardError()).toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page's text, its lines as laid out, with every run of white space made
// one blank and a line broken after a hyphen joined again.
QString PageText(const QString &pdf) {
    QString text = RunTool("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    text.replace(QRegularExpression("\\s+"), " ");
    text.replace("- ", "-");
    return text;
}

PartReport OvalPart() {
    PartReport report;
    report.program = "roundness";
    report.version = "1.0.0";
    report.partNumber = "17";
    report.partId = QString::fromUtf8("軸-4711-B");
    report.started = "2026-12-15T09:14:37.123+01:00";
    report.finished = "2026-12-15T09:15:02.456+01:00";
    report.port = "/dev/ttyS1 9600 7E2";
    report.readings = Readings(Digits({{5.0, 2, 0.0}}));
    report.maxRadiusMm = "7.46750";
    report.minRadiusMm = "7.45750";
    report.avgRadiusMm = "7.4625000";
    report.roundnessMm = "0.01000";
    report.toleranceMm = "0.00800";
    report.verdict = "FAIL";
    return report;
}

class PartReportTest : public testing::Test {
protected:
    QString Path(const char *name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(PartReportTest, OnePageWithThePartItsResultsItsFormAndTheNote) {
    const PartReport report = OvalPart();
    const QString pdf = Path("part-17.pdf");
    ASSERT_EQ(report.Write(pdf).toStdString(), "");

    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    const QString text = PageText(pdf);
    const auto has = [&](const QString &part) {
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\nin: " << text.toStdString();
    };
    for (const QString &part : {QString("Roundness report"),
                                QString("part 17"),
                                QString::fromUtf8("軸-4711-B"),
                                QString("roundness 1.0.0"),
                                QString("2026-12-15T09:14:37.123+01:00"),
                                QString("2026-12-15T09:15:02.456+01:00"),
                                QString("/dev/ttyS1 9600 7E2"),
                                QString("30 of 30"),
                                QString("Maximum radius 7.46750 mm"),
                                QString("Minimum radius 7.45750 mm"),
                                QString("Average radius 7.4625000 mm"),
                                QString("Roundness 0.01000 mm"),
                                QString("Tolerance 0.00800 mm"),
                                QString("Verdict FAIL"),
                                QString("Dominant form: 2 UPR, amplitude 5.0"),
                                QString("Ovality (UPR 2): 5.0"),
                                QString("two-point diameters"),
                                QString("free of any error in centring"),
                                QString("constant width"),
                                QString("invisible to this and to any two-point method")})
        has(part);
    // The diameters with four decimals: D15 at 90° is the smallest (2 × 7.4575).
    const std::vector<int> digits = Digits({{5.0, 2, 0.0}});
    EXPECT_EQ(digits[14], 150);
    has("15 90\u00b0 14.9150");
    has("30 180\u00b0 14.9350");

    // The charts are the window's own drawing calls replayed (its trend
    // axis labels are text on the page) and drawn as vectors: the page holds
    // no picture at all.
    has("0 5 10 15 20 25 30");
    const QStringList images = RunTool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(images.size(), 2) << images.join('\n').toStdString();  // the two header lines only
}

TEST_F(PartReportTest, KeepsTheDecimalPointInACommaLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString pdf = Path("part-17.pdf");
    const QString error = OvalPart().Write(pdf);
    QLocale::setDefault(before);
    ASSERT_EQ(error.toStdString(), "");
    const QString text = PageText(pdf);
    EXPECT_TRUE(text.contains("15 90° 14.9150"));
    EXPECT_TRUE(text.contains("amplitude 5.00 µm"));
    EXPECT_FALSE(text.contains("5,00"));
    EXPECT_FALSE(text.contains("14,9"));
}

TEST_F(PartReportTest, APartStillBeingMeasuredSaysTheFormNeedsAllThirty) {
    PartReport report = OvalPart();
    report.readings.resize(12);
    report.toleranceMm.clear();
    report.verdict.clear();
    const QString pdf = Path("part-17.pdf");
    ASSERT_EQ(report.Write(pdf).toStdString(), "");
    const QString text = PageText(pdf);
    EXPECT_TRUE(text.contains("12 of 30"));
    EXPECT_TRUE(text.contains("needs a complete part: 12 of 30 diameters so far")) << text.toStdString();
    EXPECT_TRUE(text.contains("Verdict \u2013")) << text.toStdString();
    EXPECT_FALSE(text.contains("FAIL"));
}

TEST_F(PartReportTest, BadReadingsOrAPathThatCannotBeWrittenSayWhyAndLeaveNoFile) {
    struct Case {
        const char *name;
        std::vector<std::string> readings;
        QString path;
        QString error;
    };
    std::vector<std::string> tooMany = OvalPart().readings;
    tooMany.push_back("14.9250");
    std::vector<std::string> bad = OvalPart().readings;
    bad[4] = "14.925\r";
    const QString missing = Path("no-such-folder/part-17.pdf");
    const Case cases[] = {
        {"TooMany", tooMany, Path("a.pdf"), "Report not written: a part has at most 30 readings, not 31."},
        {"NotAReading", bad, Path("b.pdf"),
         "Report not written: reading 5 (14.925\\r) is not a gauge reading: '25\\r' is not a valid integer value"},
        {"NoFolder", OvalPart().readings, missing, "Report not written: " + missing + ": "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PartReport report = OvalPart();
        report.readings = c.readings;
        const QString error = report.Write(c.path);
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(c.path));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
