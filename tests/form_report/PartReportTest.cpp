// The one-page part report: written for a synthetic part, then read back with
// poppler's tools as anyone filing it would see it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "FormAnalysis.h"
#include "FailureWords.h"
#include "PartReport.h"
#include "SyntheticPart.h"

using namespace synthetic_part;

namespace {

// Runs one of poppler's tools and returns its standard output.
QString RunTool(const QString &program, const QStringList &arguments) {
    // Waits up to 10 s for the tool to start. If it does not start, the failure is recorded and an
    // empty string is returned, so the caller's text checks fail instead of hanging.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << program.toStdString() << " did not start (scripts/setup.sh installs poppler-utils)";
        return {};
    }
    // Allows up to 60 s for the tool to finish. A nonzero exit code fails the test and prints the
    // tool's standard error.
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << QString::fromUtf8(process.readAllStandardError()).toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page's text, its lines as laid out, with every run of white space made
// one blank and a line broken after a hyphen joined again.
QString PageText(const QString &pdf) {
    // -layout keeps the table's columns on their lines, and "-" sends the text to standard output.
    QString text = RunTool("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    // Column padding and line breaks become single blanks, so an expected row such as "15 90°
    // 14.9150" matches however wide the columns are.
    text.replace(QRegularExpression("\\s+"), " ");
    text.replace("- ", "-");
    return text;
}

// A complete part with 5 µm of ovality. Its diameters are 14.925 + 0.010·cos 2θ, running from
// 14.9150 to 14.9350, so the roundness of 0.01000 is above the tolerance of 0.00800 and the
// verdict is FAIL.
PartReport OvalPart() {
    PartReport report;
    report.program = "roundness";
    report.version = "1.0.0";
    report.partNumber = "17";
    report.partId = QString::fromUtf8("軸-4711-B");
    report.started = "2026-12-15T09:14:37.123+01:00";
    report.finished = "2026-12-15T09:15:02.456+01:00";
    report.port = "/dev/ttyS1 9600 7E2";
    report.station = "grinder 4";
    report.readings = Readings(Digits({{5.0, 2, 0.0}}));
    report.maxRadiusMm = "7.46750";
    report.minRadiusMm = "7.45750";
    report.avgRadiusMm = "7.4625000";
    report.roundnessMm = "0.01000";
    report.toleranceMm = "0.00800";
    report.verdict = "FAIL";
    report.reasons = {{PartVerdict::Check::Roundness, "0.01000", "0.00800", 0}};
    return report;
}

// The page as a picture, as anyone printing it would see it.
QImage Rendered(const QString &pdf, int dpi) {
    // With -singlefile, pdftoppm writes the single page to prefix.png, with no page number added
    // to the name.
    const QString prefix = pdf + "-page";
    RunTool("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, prefix});
    QImage image(prefix + ".png");
    EXPECT_FALSE(image.isNull()) << "pdftoppm made no picture of " << pdf.toStdString();
    // Converting to RGB32 gives pixel() plain opaque colours that isProfile can test.
    return image.convertToFormat(QImage::Format_RGB32);
}

// The bounding box of the largest connected patch of the polar plot's
// profile colour in the left half of the page: the closed line of a complete
// part (the legend's sample of the line is a patch of its own).
QRect ProfileBox(const QImage &page) {
    // Only the left half of the page is scanned, since that is where the plot is.
    const int w = page.width() / 2, h = page.height();
    // Counts a pixel as the profile line when it is strongly blue with little red or green, which
    // also accepts antialiased shades of the line.
    const auto isProfile = [&](int x, int y) {
        const QRgb c = page.pixel(x, y);
        return qBlue(c) > 200 && qRed(c) < 100 && qGreen(c) < 100;
    };
    // Marks each pixel once, so each patch is filled only once and the scan stays linear in the
    // page's area.
    std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
    QRect best;
    int bestCount = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            // Each profile pixel not yet seen starts a flood fill that uses an explicit stack, so
            // a long line cannot overflow the call stack.
            if (seen[y0 * w + x0] || !isProfile(x0, y0)) continue;
            std::vector<QPoint> stack{{x0, y0}};
            seen[y0 * w + x0] = 1;
            QRect box(x0, y0, 1, 1);
            int count = 0;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++count;
                box |= QRect(p, QSize(1, 1));
                // Uses 8-connected neighbours, so the diagonal steps of a thin line stay in one
                // patch.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = p.x() + dx, y = p.y() + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h || seen[y * w + x] || !isProfile(x, y)) continue;
                        seen[y * w + x] = 1;
                        stack.push_back({x, y});
                    }
            }
            // The patch with the most pixels wins, and a tie keeps the first patch found. A page
            // with no profile pixels gives an empty rectangle.
            if (count > bestCount) {
                bestCount = count;
                best = box;
            }
        }
    return best;
}

class PartReportTest : public testing::Test {
protected:
    // Files go in a temporary folder that is removed with the fixture, so the tests never see each
    // other's files.
    QString Path(const char *name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(PartReportTest, OnePageWithThePartItsResultsItsFormAndTheNote) {
    const PartReport report = OvalPart();
    const QString pdf = Path("part-17.pdf");
    // Write returns a failure, and its English words are empty only on success.
    ASSERT_EQ(FailureWords::English(report.Write(pdf)).toStdString(), "");

    // The report must fit on exactly one page.
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    const QString text = PageText(pdf);
    const auto has = [&](const QString &part) {
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\nin: " << text.toStdString();
    };
    for (const QString &part : {QString("Roundness report"),
                                QString("part 17"),
                                QString::fromUtf8("軸-4711-B"),
                                QString("roundness 1.0.0"),
                                QString("Station grinder 4"),
                                QString("2026-12-15T09:14:37.123+01:00"),
                                QString("2026-12-15T09:15:02.456+01:00"),
                                QString("/dev/ttyS1 9600 7E2"),
                                QString("30 of 30"),
                                QString("Maximum radius 7.46750 mm"),
                                QString("Minimum radius 7.45750 mm"),
                                QString("Average radius 7.4625000 mm"),
                                QString("Roundness 0.01000 mm"),
                                QString("Tolerance 0.00800 mm"),
                                QString("Size limits \u2013"),
                                QString("Verdict FAIL"),
                                QString("Revision 1"),
                                QString("Failed roundness 0.01000 mm above 0.00800"),
                                QString("Polar plot of the radius deviation"),
                                QString("Scale: 2 \u00b5m per division"),
                                QString("smallest and largest circle"),
                                QString("tolerance zone"),
                                QString("Diameters against the angle"),
                                QString("Dominant form: 2 UPR, amplitude 5.0"),
                                QString("Ovality (UPR 2): 5.0"),
                                QString("two-point diameters"),
                                QString("free of any error in centring"),
                                QString("constant width"),
                                QString("invisible to this and to any two-point method")})
        has(part);
    // The diameters with four decimals: D15 at 90° is the smallest (2 × 7.4575).
    const std::vector<int> digits = Digits({{5.0, 2, 0.0}});
    // Element 14 is sample 15, at θ = 90°, where cos 2θ = -1: 14.925 - 0.010 = 14.9150, which is
    // 150 digits.
    EXPECT_EQ(digits[14], 150);
    has("15 90\u00b0 14.9150");
    has("30 180\u00b0 14.9350");

    // The profile's diameter axis in the gauge's decimals, a step of 0.0050
    // mm from 14.9100 to 14.9400, and its angles; all of it vectors: the page
    // holds no picture at all.
    for (const char *tick : {"14.9100", "14.9200", "14.9300", "14.9400", "90\u00b0", "270\u00b0"})
        has(QString::fromUtf8(tick));
    // An A4 page is 595 × 842 points, and either 841 or 842 is accepted here, depending on
    // rounding.
    EXPECT_TRUE(
        RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Page size:\\s+595\\S* x 84[12]\\S* pts \\(A4\\)")));
    // pdfimages -list prints two header lines and then one line for each image, so exactly two
    // lines means the page holds no raster image.
    const QStringList images = RunTool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(images.size(), 2) << images.join('\n').toStdString();  // the two header lines only
}

TEST_F(PartReportTest, KeepsTheDecimalPointInACommaLocale) {
    // The default locale is restored before the first ASSERT, so a failing assertion cannot leave
    // a German default behind for later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString pdf = Path("part-17.pdf");
    const QString error = FailureWords::English(OvalPart().Write(pdf));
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
    // Cuts the part to 12 readings and clears the tolerance and the verdict. The reasons taken
    // from OvalPart remain, yet the page must show INCOMPLETE and never FAIL.
    report.readings.resize(12);
    report.toleranceMm.clear();
    report.verdict.clear();
    const QString pdf = Path("part-17.pdf");
    ASSERT_EQ(FailureWords::English(report.Write(pdf)).toStdString(), "");
    const QString text = PageText(pdf);
    EXPECT_TRUE(text.contains("12 of 30"));
    EXPECT_TRUE(text.contains("needs a complete part: 12 of 30 diameters so far")) << text.toStdString();
    EXPECT_TRUE(text.contains("Roundness report \u00b7 part 17 \u00b7 INCOMPLETE")) << text.toStdString();
    EXPECT_TRUE(text.contains("Verdict INCOMPLETE")) << text.toStdString();
    EXPECT_FALSE(text.contains("FAIL"));
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Title:\\s+Part 17 \u00b7 INCOMPLETE\\n")));
}

TEST_F(PartReportTest, AFailedPartSaysWhyAndASecondRevisionSaysSo) {
    PartReport report = OvalPart();
    // Revision 2 has to appear in the heading, in the results and in the PDF title.
    report.revision = 2;
    report.toleranceMm = "0.01000";
    report.sizeMinMm = "14.9150";
    report.sizeMaxMm = "14.9300";
    // Sample 30, at 180°, is the largest diameter, 14.9350, which is above the limit of 14.9300.
    // The page gives that angle as "at 180°".
    report.reasons = {{PartVerdict::Check::SizeMax, "14.9350", "14.9300", 180}};
    const QString pdf = Path("part-17-r2.pdf");
    ASSERT_EQ(FailureWords::English(report.Write(pdf)).toStdString(), "");
    const QString text = PageText(pdf);
    for (const QString &part :
         {QString("Roundness report \u00b7 part 17 \u00b7 revision 2"), QString("Revision 2"),
          QString("Tolerance 0.01000 mm"), QString("Size limits 14.9150 \u2026 14.9300 mm"), QString("Verdict FAIL"),
          QString("Failed diameter 14.9350 mm above 14.9300 at 180\u00b0"), QString("size limits")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\nin: " << text.toStdString();
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Title:\\s+Part 17 \u00b7 revision 2\\n")));
}

// Checked on the rendered page, not in its text: the polar plot magnifies
// the deviation, so 5 µm of ovality on a 7.46 mm radius is a plainly oval
// line (wide along 0°–180°, where the radius is largest), and a round part a
// circle.
TEST_F(PartReportTest, APartWithFiveMicrometresOfOvalityLooksOval) {
    // least and most bound the width-to-height ratio of the profile's bounding box.
    struct Case {
        const char *name;
        std::vector<Wave> waves;
        double least, most;  // width / height of the profile line
    };
    const Case cases[] = {
        {"Oval", {{5.0, 2, 0.0}}, 1.5, 2.5},
        {"OvalTurned", {{5.0, 2, 3.14159265}}, 0.4, 0.67},
        {"Round", {}, 0.95, 1.05},
        {"ThreeMicrometresFourLobes", {{3.0, 4, 0.0}}, 0.95, 1.05},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PartReport report = OvalPart();
        report.readings = Readings(Digits(c.waves));
        const QString pdf = Path((std::string(c.name) + ".pdf").c_str());
        ASSERT_EQ(FailureWords::English(report.Write(pdf)).toStdString(), "");
        const QImage page = Rendered(pdf, 100);
        const QRect box = ProfileBox(page);
        // Makes sure the largest patch is the plot itself and not the legend's small sample of the
        // line, by requiring it to span more than 12% of the page width.
        ASSERT_GT(std::max(box.width(), box.height()), 0.12 * page.width()) << "the plot is large on the page";
        const double ratio = static_cast<double>(box.width()) / box.height();
        EXPECT_GE(ratio, c.least) << box.width() << " x " << box.height();
        EXPECT_LE(ratio, c.most) << box.width() << " x " << box.height();
    }
}

TEST(PartReportNameTest, NamesTheRevisionAndAnIncompletePart) {
    struct Case {
        long part;
        int revision;
        bool complete;
        const char *name;
    };
    const Case cases[] = {
        {17, 1, true, "part-17.pdf"},
        {17, 2, true, "part-17-r2.pdf"},
        {17, 1, false, "part-17-incomplete.pdf"},
        {17, 3, false, "part-17-r3-incomplete.pdf"},
        {1234567, 12, true, "part-1234567-r12.pdf"},
    };
    // The name is part-N, followed by -rR only for a revision above 1 and by -incomplete for an
    // unfinished part.
    for (const Case &c : cases) EXPECT_EQ(PartReport::FileName(c.part, c.revision, c.complete).toStdString(), c.name);
}

TEST_F(PartReportTest, BadReadingsOrAPathThatCannotBeWrittenSayWhyAndLeaveNoFile) {
    struct Case {
        const char *name;
        std::vector<std::string> readings;
        QString path;
        QString error;
    };
    // 31 readings, one more than a part may have.
    std::vector<std::string> tooMany = OvalPart().readings;
    tooMany.push_back("14.9250");
    std::vector<std::string> bad = OvalPart().readings;
    // Element 4 is reported as reading 5, counting from 1, and the carriage return appears escaped
    // as \r in the message.
    bad[4] = "14.925\r";
    // A folder that does not exist. The error starts with the path and a colon, and the rest comes
    // from the system.
    const QString missing = Path("no-such-folder/part-17.pdf");
    const Case cases[] = {
        {"TooMany", tooMany, Path("a.pdf"), "a part has at most 30 readings, not 31"},
        {"NotAReading", bad, Path("b.pdf"),
         "reading 5 (14.925\\r) is not a gauge reading: '25\\r' is not a valid integer value"},
        {"NoFolder", OvalPart().readings, missing, missing + ": "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PartReport report = OvalPart();
        report.readings = c.readings;
        const QString error = FailureWords::English(report.Write(c.path));
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
        // A refused write must leave no file at the requested path.
        EXPECT_FALSE(QFile::exists(c.path));
    }
    // Checks that every failed write left the temporary folder empty, with no stray or partial
    // files.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
