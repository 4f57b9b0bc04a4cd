// The status line of the real window and station: each place says what it
// speaks of, shortened on its own, and goes when what it speaks of goes.
#include <QFontMetrics>
#include <QLabel>

#include "StationFixture.h"

namespace {

class StatusLineTest : public StationFixture {
protected:
    static QLabel *Shown(StatusPlaces::Place place) { return Form1->StatusLine->Label(place); }
    static QString ShownText(StatusPlaces::Place place) {
        return Shown(place)->isHidden() ? QString() : Shown(place)->text();
    }

    // Every place fits the line, and what must stay whole is whole.
    static void ExpectFitted() {
        int right = 0;
        for (int i = 0; i < Form1->StatusLine->Places(); ++i) {
            QLabel *label = Form1->StatusLine->Label(i);
            if (label->isHidden()) continue;
            EXPECT_EQ(label->x(), right) << i;
            right = label->x() + label->width();
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
            // Never obeyed: no bidirectional control reaches a label.
            for (const QString &text : {label->text(), label->toolTip()})
                for (const QChar c : text)
                    EXPECT_FALSE((c >= QChar(0x202A) && c <= QChar(0x202E)) ||
                                 (c >= QChar(0x2066) && c <= QChar(0x2069)) || c == QChar(0x200E) || c == QChar(0x200F))
                        << text.toStdString();
        }
        EXPECT_LE(right, Form1->ClientWidth());
    }

    // 29 readings of 14.9250 and one of 14.9436: roundness 0.00930 mm.
    void CompletePart() {
        SendEach("14.9250\r\n", 29);
        Send("14.9436\r\n", handled + 1);
    }
};

TEST_F(StatusLineTest, EachMessageStaysWithWhatItSpeaksOf) {
    given.tolerance = "0.01";
    Open();
    CountReadings();
    const QImage atStart = Window();
    const int lineTop = Form1->StatusLine->Top();
    ASSERT_EQ(Form1->ClientWidth(), 730);
    ASSERT_EQ(lineTop + Form1->StatusLine->Height(), 465);
    ASSERT_EQ(Form1->StatusLine->Height(), QFontMetrics(Shown(StatusPlaces::PortPlace)->font()).height() +
                                               2 * Shown(StatusPlaces::PortPlace)->frameWidth() + 2);

    // Complete, Ctrl+P, Button4: the verdict and the whole roundness in view.
    CompletePart();
    EXPECT_EQ(Place(StatusPlaces::MessagePlace), "Measurement complete: 30 samples");
    station->WriteReport();
    Form1->Button4->Click();
    EXPECT_EQ(ShownText(StatusPlaces::MessagePlace), "Roundness 0.00930 mm");
    EXPECT_EQ(ShownText(StatusPlaces::PartPlace), "Part 1 · PASS");
    EXPECT_TRUE(Place(StatusPlaces::FilePlace).starts_with("Report written: ")) << Status();
    ExpectFitted();

    // Ctrl+Z 31 times: every sample taken back, then nothing to discard.
    for (int i = 30; i >= 1; --i) {
        station->DiscardLastReading();
        EXPECT_EQ(Place(StatusPlaces::MessagePlace), "Sample " + std::to_string(i) + " discarded");
        EXPECT_EQ(Place(StatusPlaces::PartPlace), "Part 1") << "no verdict on a reopened part";
    }
    station->DiscardLastReading();
    EXPECT_EQ(Place(StatusPlaces::MessagePlace), "Nothing to discard: the part has no samples.");
    EXPECT_EQ(Status().find("Measurement complete"), std::string::npos) << Status();

    // Sample 3 discarded, and taken again.
    SendEach("14.9250\r\n", 3);
    station->DiscardLastReading();
    EXPECT_EQ(Place(StatusPlaces::MessagePlace), "Sample 3 discarded");
    Send("14.9250\r\n", handled + 1);
    EXPECT_EQ(Status().find("discarded"), std::string::npos) << Status();

    // The next part: the report was of the last one.
    station->NewPart();
    EXPECT_EQ(Status().find("Report written"), std::string::npos) << Status();
    EXPECT_EQ(Place(StatusPlaces::PartPlace), "Part 2");
    EXPECT_TRUE(Window() == atStart) << "above the status line the window is the window at start";
    EXPECT_EQ(Form1->StatusLine->Top(), lineTop);
}

TEST_F(StatusLineTest, AReportOrSettingsThatCannotBeWrittenAreNamedOnceWithTheSystemsReason) {
    const auto count = [](const std::string &text, const std::string &part) {
        int n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    Open();
    CountReadings();
    // Folders where the report and the settings file should go: nobody,
    // root included, can replace them.
    std::filesystem::create_directories(dir / "records" / "part-1.pdf" / "inside");
    std::filesystem::create_directories(dir / "config" / "roundness.conf" / "inside");
    CompletePart();
    station->WriteReport();
    QString error;
    ASSERT_TRUE(station->SetTolerance("0.01", error)) << error.toStdString();

    const std::string files = Place(StatusPlaces::FilePlace);
    const std::string pdf = (dir / "records" / "part-1.pdf").string();
    EXPECT_EQ(count(files, "Report not written: " + pdf + ": "), 1) << files;
    EXPECT_EQ(count(files, "not written"), 1) << "said once: " << files;
    EXPECT_EQ(count(files, "Settings not saved: " + settingsFile.toStdString() + ": "), 1) << files;
    EXPECT_EQ(count(files, "not saved"), 1) << "said once: " << files;
    EXPECT_EQ(count(files, ": ·"), 0) << "each with the system's reason: " << files;
}

TEST_F(StatusLineTest, ALongIdIsShortenedInTheMiddleAndAnOverrideIsRefused) {
    given.tolerance = "0.01";
    Open();
    CountReadings();
    const QString id = "SN-" + QString(500, 'x') + "-END";
    station->SetPartId(id);
    CompletePart();
    station->WriteReport();
    Form1->Button4->Click();
    EXPECT_EQ(ShownText(StatusPlaces::MessagePlace), "Roundness 0.00930 mm") << "the figure is whole";
    const QString part = ShownText(StatusPlaces::PartPlace);
    EXPECT_TRUE(part.startsWith("Part 1 · SN-")) << part.toStdString();
    EXPECT_TRUE(part.endsWith("-END · PASS")) << part.toStdString();
    EXPECT_TRUE(part.contains(QChar(0x2026))) << part.toStdString();
    EXPECT_EQ(Shown(StatusPlaces::PartPlace)->toolTip(), "Part 1 · " + id + " · PASS");
    EXPECT_FALSE(ShownText(StatusPlaces::PortPlace).isEmpty()) << "the port keeps a place";
    ExpectFitted();

    // A right-to-left override in an ID is refused in words; the ID stays.
    station->SetPartId(QString::fromUtf8("A\u202E321-B"));
    EXPECT_EQ(Place(StatusPlaces::PartPlace), "Part 1 · " + id.toStdString() + " · PASS");
    EXPECT_NE(Status().find("A part ID takes no control characters (U+202E)."), std::string::npos) << Status();
    ExpectFitted();
}

}  // namespace
