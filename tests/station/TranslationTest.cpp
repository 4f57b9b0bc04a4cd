// The station's words in the operator's language: the translations the
// program installs (Translations::Install), on the real window offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QTimer>
#include <QFontDatabase>
#include <QMenu>
#include <QPushButton>
#include <ostream>
#include <set>

#include "FailureText.h"
#include "FailureWords.h"
#include "StationFixture.h"
#include "Translations.h"

namespace {

struct LanguageCase {
    const char *name;
    QLocale locale;
    bool translated;
    QStringList menu;   // the context menu's items, "" for a separator
    QString part;       // the status line's part word
    QString roundness;  // the roundness button's status word
    QString question;   // the Part ID dialog's question
    QString cancel;     // a dialog button, from Qt's own translations
};

const LanguageCase kLanguages[] = {
    {"TraditionalChinese",
     QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan),
     true,
     {"新零件", "捨棄最後一筆讀數", "零件編號…", "界限…", "", "儲存圖片…", "開啟紀錄資料夾", "序列埠", "", "零件形狀…",
      "零件報告（PDF）", "", "關於"},
     "零件 1",
     "真圓度 ",
     "第 1 個零件的編號（輸入或掃描）：",
     "取消"},
    {"C",
     QLocale::c(),
     false,
     {"New part", "Discard last reading", "Part ID…", "Limits…", "", "Save picture…", "Open records folder", "Port", "",
      "Form of the part…", "Part report (PDF)", "", "About"},
     "Part 1",
     "Roundness ",
     "ID of part 1 (type or scan):",
     "Cancel"},
    {"English",
     QLocale(QLocale::English, QLocale::UnitedStates),
     false,
     {"New part", "Discard last reading", "Part ID…", "Limits…", "", "Save picture…", "Open records folder", "Port", "",
      "Form of the part…", "Part report (PDF)", "", "About"},
     "Part 1",
     "Roundness ",
     "ID of part 1 (type or scan):",
     "Cancel"},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LanguageCase &c, std::ostream *os) { *os << c.name; }

class TranslationTest : public StationFixture, public testing::WithParamInterface<LanguageCase> {
protected:
    void TearDown() override {
        Translations::Install(QLocale::c());
        StationFixture::TearDown();
    }
};

// The menu as the operator opens it, drawn offscreen.
QImage MenuPicture(QMenu &menu) {
    menu.addActions(Form1->Widget()->actions());
    menu.ensurePolished();
    menu.adjustSize();
    return menu.grab().toImage();
}

// Pixels much darker than the menu's background: the item texts.
int TextPixels(const QImage &image) {
    const int background = qGray(image.pixel(image.width() / 2, 1));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < background - 100;
    return n;
}

TEST_P(TranslationTest, MenuStatusLineAndDialogButtonsFollowTheLanguage) {
    const LanguageCase &c = GetParam();
    EXPECT_EQ(Translations::Install(c.locale), c.translated);
    Open();
    CountReadings();

    QStringList menu;
    for (const QAction *action : Form1->Widget()->actions())
        menu << (action->isSeparator() ? QString() : action->text());
    EXPECT_EQ(menu, c.menu);
    // The shortcuts are the same keys in every language.
    EXPECT_EQ(Form1->Widget()->actions().at(0)->shortcut(), QKeySequence("Ctrl+N"));

    EXPECT_TRUE(QString::fromStdString(Place(StatusPlaces::PartPlace)).startsWith(c.part)) << Status();
    Send("14.9250\r\n14.9300\r\n", 2);
    Form1->Button4->Click();
    EXPECT_EQ(QString::fromStdString(Place(StatusPlaces::MessagePlace)), c.roundness + "0.00250 mm") << Status();

    // The Part ID dialog as the command opens it: our question, Qt's buttons.
    QString question, cancel;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll.stop();
        for (const QLabel *label : dialog->findChildren<QLabel *>()) question += label->text();
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == c.cancel) cancel = button->text();
        dialog->grab().save(QStringLiteral(ROUNDNESS_TEST_PICTURES "/part-id-%1.png").arg(QLatin1String(c.name)));
        dialog->reject();
    });
    poll.start(10);
    Form1->Widget()->actions().at(2)->trigger();
    EXPECT_EQ(question, c.question);
    EXPECT_EQ(cancel, c.cancel) << "Qt's own button text";

    QMenu shown;
    const QImage picture = MenuPicture(shown);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.height(), 7 * 15) << "seven items and two separators";
    EXPECT_GT(TextPixels(picture), 300) << "the items' texts are drawn";
    // Without a face for the script the items would be boxes.
    if (c.translated) {
        EXPECT_FALSE(QFontDatabase::families(QFontDatabase::TraditionalChinese).isEmpty());
    }
    // Kept beside the test program for a look by eye.
    picture.save(QStringLiteral(ROUNDNESS_TEST_PICTURES "/menu-%1.png").arg(QLatin1String(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationTest, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<LanguageCase> &p) { return std::string(p.param.name); });

}  // namespace

namespace {

// Our sentences as they read in English; none may be left in a Chinese
// status line. Device paths, numbers, "9600 7E2", PASS/FAIL, the
// component's messages ("Read Error: 5") and the system's words stay.
const char *const kEnglish[] = {"connected",       "not opened",     "waiting",     "Measurement complete",
                                "samples",         "No samples yet", "Records not", "another header",
                                "is not",          "not a valid",    "decimal",     "cut off",
                                "gauge unplugged", "Part ",          "Roundness",   "garbled",
                                "Tolerance",       "Settings",       "ignored"};

class ChineseStatusLine : public StationFixture {
protected:
    void TearDown() override {
        Translations::Install(QLocale::c());
        StationFixture::TearDown();
    }
    void Look(const char *when) {
        const QString status = QString::fromStdString(Status());
        for (const char *word : kEnglish)
            EXPECT_FALSE(status.contains(QLatin1String(word))) << when << ": '" << word << "' in " << Status();
        seen << status;
    }
    QStringList seen;
};

}  // namespace

TEST_F(ChineseStatusLine, SaysNoEnglishSentenceThroughAPartARejectedReadingARecordsFailureAndAPortFailure) {
    ASSERT_TRUE(Translations::Install(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)));
    // A file where the records folder should be: no row can be written.
    std::ofstream(dir / "blocked") << "x";
    given.recordsFolder = (dir / "blocked" / "records").string();
    given.tolerance = "0.5";  // ignored, and said why
    Open();
    CountReadings();
    Look("at start");
    Form1->Button4->Click();
    Look("roundness before a sample");
    Send("14.9x\r\n", 1);
    Look("a rejected reading");
    SendEach("14.9250\r\n", 30);
    Look("a complete part");
    Form1->Button4->Click();
    Look("the roundness");
    gauge.HangUp();
    ASSERT_TRUE(PumpUntil([] { return Status().find("Read Error") != std::string::npos; })) << Status();
    Look("the gauge unplugged");
    EXPECT_TRUE(seen.join("\n").contains(QString::fromUtf8("零件 1"))) << seen.join("\n").toStdString();
}

// Who holds a records folder, in the user's words whatever is known of it.
TEST(FolderHolderWords, NoEnglishAroundTheProcessInChinese) {
    struct Case {
        std::vector<std::string> args;
        const char *english, *chinese;
    };
    const Case cases[] = {
        {{"/r", "4711", "roundness"},
         "/r is in use by another station: process 4711 (roundness)",
         "/r 正由另一個工作站使用：行程 4711（roundness）"},
        {{"/r", "4711", ""}, "/r is in use by another station: process 4711", "/r 正由另一個工作站使用：行程 4711"},
        {{"/r", "", ""}, "/r is in use by another station", "/r 正由另一個工作站使用"},
    };
    for (const Case &c : cases) {
        const Failure failure(Failure::Code::RecordsFolderInUse, c.args);
        ASSERT_TRUE(
            Translations::Install(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)));
        EXPECT_EQ(FailureWords::Text(failure).toStdString(), c.chinese);
        EXPECT_EQ(FailureWords::English(failure).toStdString(), c.english);
        Translations::Install(QLocale::c());
        EXPECT_EQ(FailureWords::Text(failure).toStdString(), c.english);
    }
}

// Every failure has its words in one table: on the window through Qt, and in
// the commands without a window (--process-report) through the translation
// they are given, alike; each in Chinese but the server's own words and the
// texts made of arguments alone.
TEST(FailureTextWords, EveryCodeIsSaidAlikeByBothSayersAndInChinese) {
    ASSERT_TRUE(Translations::Install(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)));
    const FailureText::Translate translate = [](const char *context, const char *text) {
        return QCoreApplication::translate(context, text).toStdString();
    };
    using Code = Failure::Code;
    const std::set<Code> argumentsOnly = {Code::FileFailed, Code::RowBadValue, Code::DatabaseServer};
    int codes = 0;
    for (int n = 1;; ++n) {
        const Failure failure(static_cast<Code>(n), {"a", "7", "c", "d"});
        const FailureText text = FailureText::Of(failure);
        // The switch names every code (-Wswitch): the first without a text is past the last.
        if (!*text.text) break;
        ++codes;
        SCOPED_TRACE(text.text);
        EXPECT_EQ(text.Say(translate), FailureWords::Text(failure).toStdString());
        EXPECT_EQ(text.Say(), FailureWords::English(failure).toStdString());
        if (!argumentsOnly.contains(failure.code)) {
            EXPECT_NE(FailureWords::Text(failure), FailureWords::English(failure)) << "not translated";
        }
    }
    EXPECT_GT(codes, static_cast<int>(Code::DatabaseRowRefused) - 1);
    Translations::Install(QLocale::c());
}
