// The status line of the real window and station: each place says what it
// speaks of, shortened on its own, and goes when what it speaks of goes.
#include <QFontMetrics>
#include <QLabel>

#include "ProcessTexts.h"
#include "StationFixture.h"
#include "Translations.h"

namespace {

// Adds helpers that read the status line's labels and check that they fit.
class StatusLineTest : public StationFixture {
protected:
    // The label of one place on the status line.
    static QLabel *Shown(StatusPlaces::Place place) { return Form1->StatusLine->Label(place); }
    // Empty for a hidden place, so a hidden label's leftover text is not compared.
    static QString ShownText(StatusPlaces::Place place) {
        return Shown(place)->isHidden() ? QString() : Shown(place)->text();
    }

    // Every place fits the line, and what must stay whole is whole.
    static void ExpectFitted() {
        // Visible labels must sit end to end from x = 0; each must start where the previous
        // visible one ended.
        int right = 0;
        for (int i = 0; i < Form1->StatusLine->Places(); ++i) {
            QLabel *label = Form1->StatusLine->Label(i);
            if (label->isHidden()) continue;
            EXPECT_EQ(label->x(), right) << i;
            right = label->x() + label->width();
            // The text must fit inside the label without clipping.
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
            // Never obeyed: no bidirectional control reaches a label.
            for (const QString &text : {label->text(), label->toolTip()})
                for (const QChar c : text)
                    EXPECT_FALSE((c >= QChar(0x202A) && c <= QChar(0x202E)) ||
                                 (c >= QChar(0x2066) && c <= QChar(0x2069)) || c == QChar(0x200E) || c == QChar(0x200F))
                        << text.toStdString();
        }
        // Lists each visible text with its width, used only in the failure message.
        QStringList shown;
        for (int i = 0; i < Form1->StatusLine->Places(); ++i)
            if (!Form1->StatusLine->Label(i)->isHidden())
                shown << QString("%1 [%2]")
                             .arg(Form1->StatusLine->Label(i)->text())
                             .arg(Form1->StatusLine->Label(i)->width());
        // The last visible label must end within the window's width.
        EXPECT_LE(right, Form1->ClientWidth()) << shown.join(" | ").toStdString();
    }

    // 29 readings of 14.9250 and one of 14.9436: roundness 0.00930 mm.
    void CompletePart() {
        // With the last reading below, roundness is (14.9436 − 14.9250)/2 = 0.00930.
        SendEach("14.9250\r\n", 29);
        // The 30th reading completes the part.
        Send("14.9436\r\n", handled + 1);
    }
};

TEST_F(StatusLineTest, EachMessageStaysWithWhatItSpeaksOf) {
    // 0.01, so the 0.00930 part passes.
    given.tolerance = "0.01";
    Open();
    CountReadings();
    const QImage atStart = Window();
    const int lineTop = Form1->StatusLine->Top();
    ASSERT_EQ(Form1->ClientWidth(), 730);
    ASSERT_EQ(lineTop + Form1->StatusLine->Height(), 465);
    // The line is one font height plus the label's two frames plus 2 pixels.
    ASSERT_EQ(Form1->StatusLine->Height(), QFontMetrics(Shown(StatusPlaces::PortPlace)->font()).height() +
                                               2 * Shown(StatusPlaces::PortPlace)->frameWidth() + 2);

    // Complete, Ctrl+P, Button4: the verdict and the whole roundness in view.
    CompletePart();
    EXPECT_EQ(Place(StatusPlaces::MessagePlace), "Measurement complete: 30 samples");
    // Fills the file place with the report's path.
    station->WriteReport();
    Form1->Button4->Click();
    // After Button4's click, the message place shows the part's roundness in full.
    EXPECT_EQ(ShownText(StatusPlaces::MessagePlace), "Roundness 0.00930 mm");
    EXPECT_EQ(ShownText(StatusPlaces::PartPlace), "Part 1 · PASS");
    EXPECT_TRUE(Place(StatusPlaces::FilePlace).starts_with("Report written: ")) << Status();
    ExpectFitted();

    // Ctrl+Z 31 times: every sample taken back, then nothing to discard.
    for (int i = 30; i >= 1; --i) {
        // Each discard names the sample just taken back and removes the verdict.
        station->DiscardLastReading();
        EXPECT_EQ(Place(StatusPlaces::MessagePlace), "Sample " + std::to_string(i) + " discarded");
        EXPECT_EQ(Place(StatusPlaces::PartPlace), "Part 1") << "no verdict on a reopened part";
    }
    // The 31st discard has no sample left to remove.
    station->DiscardLastReading();
    EXPECT_EQ(Place(StatusPlaces::MessagePlace), "Nothing to discard: the part has no samples.");
    EXPECT_EQ(Status().find("Measurement complete"), std::string::npos) << Status();

    // Sample 3 discarded, and taken again.
    SendEach("14.9250\r\n", 3);
    // With three samples, the discard takes back sample 3.
    station->DiscardLastReading();
    EXPECT_EQ(Place(StatusPlaces::MessagePlace), "Sample 3 discarded");
    // A new reading replaces the message about the discard.
    Send("14.9250\r\n", handled + 1);
    EXPECT_EQ(Status().find("discarded"), std::string::npos) << Status();

    // The next part: the report was of the last one.
    station->NewPart();
    // The report message belonged to part 1, so it goes with New part.
    EXPECT_EQ(Status().find("Report written"), std::string::npos) << Status();
    EXPECT_EQ(Place(StatusPlaces::PartPlace), "Part 2");
    // Above the status line the window matches its state at start.
    EXPECT_TRUE(Window() == atStart) << "above the status line the window is the window at start";
    EXPECT_EQ(Form1->StatusLine->Top(), lineTop);
}

TEST_F(StatusLineTest, AReportOrSettingsThatCannotBeWrittenAreNamedOnceWithTheSystemsReason) {
    // Counts occurrences of `part` in `text`; the search resumes one character past each hit, so
    // overlapping occurrences count too.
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
    // The same blocking is applied to the settings file.
    std::filesystem::create_directories(dir / "config" / "roundness.conf" / "inside");
    CompletePart();
    // Writing the report fails, because its path is a folder.
    station->WriteReport();
    QString error;
    // The tolerance is still taken even though saving the settings fails.
    ASSERT_TRUE(station->SetTolerance("0.01", error)) << error.toStdString();

    const std::string files = Place(StatusPlaces::FilePlace);
    const std::string pdf = (dir / "records" / "part-1.pdf").string();
    // Exactly one report failure, with the reason given.
    EXPECT_EQ(count(files, "Report not written: " + pdf + " is not a regular file: left alone"), 1) << files;
    EXPECT_EQ(count(files, "not written"), 1) << "said once: " << files;
    EXPECT_EQ(count(files, "Settings not saved: " + settingsFile.toStdString() + ": "), 1) << files;
    EXPECT_EQ(count(files, "not saved"), 1) << "said once: " << files;
    // A ": " directly followed by "·" would mean a message without its reason.
    EXPECT_EQ(count(files, ": ·"), 0) << "each with its reason: " << files;
}

TEST_F(StatusLineTest, ALongIdIsShortenedInTheMiddleAndAnOverrideIsRefused) {
    given.tolerance = "0.01";
    Open();
    CountReadings();
    // 3 + 500 + 4 = 507 characters, far wider than the status line.
    const QString id = "SN-" + QString(500, 'x') + "-END";
    // Set before the part completes, so the verdict is added after the ID.
    station->SetPartId(id);
    CompletePart();
    station->WriteReport();
    Form1->Button4->Click();
    EXPECT_EQ(ShownText(StatusPlaces::MessagePlace), "Roundness 0.00930 mm") << "the figure is whole";
    const QString part = ShownText(StatusPlaces::PartPlace);
    EXPECT_TRUE(part.startsWith("Part 1 · SN-")) << part.toStdString();
    EXPECT_TRUE(part.endsWith("-END · PASS")) << part.toStdString();
    // U+2026 is the ellipsis that marks the shortened middle.
    EXPECT_TRUE(part.contains(QChar(0x2026))) << part.toStdString();
    // The tooltip keeps the full ID.
    EXPECT_EQ(Shown(StatusPlaces::PartPlace)->toolTip(), "Part 1 · " + id + " · PASS");
    EXPECT_FALSE(ShownText(StatusPlaces::PortPlace).isEmpty()) << "the port keeps a place";
    ExpectFitted();

    // A right-to-left override in an ID is refused in words; the ID stays.
    station->SetPartId(QString::fromUtf8("A\u202E321-B"));
    // The refused ID leaves the earlier one in place.
    EXPECT_EQ(Place(StatusPlaces::PartPlace), "Part 1 · " + id.toStdString() + " · PASS");
    // The refusal names the control character it found.
    EXPECT_NE(Status().find("A part ID takes no control characters (U+202E)."), std::string::npos) << Status();
    ExpectFitted();
}

// The longest verdict (three failed checks), the roundness and a process
// signal at 730 pixels: each reason named, the port's state in view, in
// English and in Traditional Chinese. The pictures are kept for a look.
TEST_F(StatusLineTest, ThreeFailedChecksAndAProcessSignalLeaveThePortInView) {
    // A name for the trace and the locale whose translations are installed.
    struct Language {
        const char *name;
        QLocale locale;
    };
    const Language languages[] = {
        {"en", QLocale::c()},
        {"zh_TW", QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)},
    };
    // Looks up a text in the installed translations, so the expected strings follow the locale.
    const auto tr = [](const char *context, const char *text) { return QCoreApplication::translate(context, text); };
    for (const Language &language : languages) {
        SCOPED_TRACE(language.name);
        // Installed before `Open()`, so the window's texts are in this language.
        Translations::Install(language.locale);
        given.tolerance = "0.001";
        given.sizeMin = "14.9200";
        given.sizeMax = "14.9300";
        // Reset because each language opens a new window and counts from zero.
        handled = 0;
        Open();
        CountReadings();
        ASSERT_EQ(Form1->ClientWidth(), 730);
        // 0.01500 mm round, 14.9100 below the smallest and 14.9400 above the largest.
        SendEach("14.9250\r\n", 28);
        // Below the smallest diameter, 14.9200.
        Send("14.9100\r\n", handled + 1);
        // Above the largest, 14.9300. Roundness is (14.9400 − 14.9100)/2 = 0.01500.
        Send("14.9400\r\n", handled + 1);
        // Adds a process signal, making the message place longer than the line can show.
        Form1->Places().SetProcessMessage(
            ProcessTexts::Status({{Characteristic::Roundness, {4, true}}, {Characteristic::Diameter, {4, true}}}));
        Form1->Button4->Click();

        const QString fail = tr("VerdictTexts", "FAIL");
        // The checks are joined with the translated separator, in the order roundness, size min,
        // size max.
        const QString checks = tr("VerdictTexts", "roundness") + tr("VerdictTexts", ", ") +
                               tr("VerdictTexts", "size min") + tr("VerdictTexts", ", ") +
                               tr("VerdictTexts", "size max");
        EXPECT_EQ(ShownText(StatusPlaces::PartPlace),
                  tr("StatusPlaces", "Part %1").arg(1) + " · " + fail + " · " + checks);
        const QString tip = Shown(StatusPlaces::PartPlace)->toolTip();
        for (const char *full : {"0.01500", "14.9100", "14.9200", "14.9400", "14.9300"})
            EXPECT_TRUE(tip.contains(QLatin1String(full))) << full << " in " << tip.toStdString();
        // Three line breaks give four lines: the part and one for each failed check.
        EXPECT_EQ(tip.count('\n'), 3) << "a line for the part and one for each check: " << tip.toStdString();
        const QString roundness = tr("StatusPlaces", "Roundness %1 mm").arg("0.01500");
        EXPECT_TRUE(ShownText(StatusPlaces::MessagePlace).startsWith(roundness))
            << ShownText(StatusPlaces::MessagePlace).toStdString();
        const QString port = ShownText(StatusPlaces::PortPlace);
        // The port place keeps its settings and state in view.
        EXPECT_TRUE(port.endsWith(" 9600 7E2 " + tr("StatusPlaces", "connected"))) << port.toStdString();
        EXPECT_FALSE(Shown(StatusPlaces::PortPlace)->isHidden());
        EXPECT_LE(Shown(StatusPlaces::PortPlace)->geometry().right(), Form1->ClientWidth());
        // The process words gave way, shortened with an ellipsis; whole in the tooltip.
        EXPECT_TRUE(ShownText(StatusPlaces::MessagePlace).endsWith(QChar(0x2026)))
            << ShownText(StatusPlaces::MessagePlace).toStdString();
        EXPECT_TRUE(Shown(StatusPlaces::MessagePlace)
                        ->toolTip()
                        .endsWith(ProcessTexts::Status(
                            {{Characteristic::Roundness, {4, true}}, {Characteristic::Diameter, {4, true}}})));
        // Only for a translated locale: the screen uses the translation, while parts.csv keeps
        // FAIL.
        if (language.locale != QLocale::c()) {
            EXPECT_FALSE(ShownText(StatusPlaces::PartPlace).contains("FAIL")) << "FAIL in the user's words";
            EXPECT_TRUE(Read(dir / "records" / "parts.csv").find(",FAIL,") != std::string::npos)
                << "the records keep FAIL";
        }
        ExpectFitted();
        const QImage window = Form1->Widget()->grab().toImage();
        // Keeps the status line and 40 pixels above it in the saved picture.
        const int top = Form1->StatusLine->Top() - 40;
        window.copy(0, top, window.width(), window.height() - top)
            .save(QStringLiteral(ROUNDNESS_TEST_PICTURES "/status-line-fail-%1.png").arg(QLatin1String(language.name)));

        // A reading after the complete part: said each time one comes.
        for (int i = 0; i < 2; ++i) {
            // The click comes before each extra reading, so each reading brings its message back.
            Form1->Button4->Click();
            Send("14.9250\r\n", handled + 1);
            // Shortened with the process words when the line is narrow; whole in the tooltip.
            const QString ignored = tr("StatusPlaces", "Part complete: reading ignored \u2014 New part (Ctrl+N)");
            EXPECT_TRUE(Shown(StatusPlaces::MessagePlace)->toolTip().startsWith(ignored))
                << Shown(StatusPlaces::MessagePlace)->toolTip().toStdString();
            const QString shown = ShownText(StatusPlaces::MessagePlace);
            // The shown text, without its ellipsis, must be the start of the full message.
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && ignored.startsWith(shown.left(shown.size() - 1)))
                << shown.toStdString();
        }
        ExpectFitted();

        // Each language gets a fresh window and station.
        counting.Disconnect();
        Application->DestroyForms();
        station.reset();
        // Removes the records so the next language starts again at part 1.
        std::filesystem::remove_all(dir / "records");
    }
    // Restores the C locale so that later tests see the untranslated texts.
    Translations::Install(QLocale::c());
}

}  // namespace
