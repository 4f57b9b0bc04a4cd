#include <gtest/gtest.h>

#include <ostream>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include "TQtFont.h"

namespace {

struct FamilyCase {
    const char *name;
    int charset;
    QStringList expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FamilyCase &c, std::ostream *os) { *os << c.name << " charset " << c.charset; }

class QtFontFamilyTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(QtFontFamilyTest, MapsTheWindowsFaceToInstalledFaces) {
    EXPECT_EQ(TQtFont::Families(GetParam().name, GetParam().charset), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QtFontFamilyTest,
    testing::Values(
        FamilyCase{"MS Sans Serif", ANSI_CHARSET, {"Liberation Sans", "DejaVu Sans", "AR PL UMing TW"}},
        FamilyCase{"MS Sans Serif", DEFAULT_CHARSET, {"Liberation Sans", "DejaVu Sans", "AR PL UMing TW"}},
        FamilyCase{"MS Sans Serif", CHINESEBIG5_CHARSET, {"AR PL UMing TW", "Liberation Sans", "DejaVu Sans"}},
        FamilyCase{"Courier New", ANSI_CHARSET, {"Courier New", "Liberation Sans", "DejaVu Sans", "AR PL UMing TW"}}));

struct SizeCase {
    int height;
    int pixels;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SizeCase &c, std::ostream *os) { *os << c.height; }

class QtFontSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(QtFontSizeTest, NegativeHeightIsThePixelSize) {
    TFont font;
    font.Height = GetParam().height;
    EXPECT_EQ(TQtFont::ToQFont(font).pixelSize(), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Table, QtFontSizeTest,
                         testing::Values(SizeCase{-11, 11}, SizeCase{-13, 13}, SizeCase{-20, 20}, SizeCase{-23, 23},
                                         SizeCase{23, 20}));

TEST(QtFontTest, StyleGoesAlong) {
    TFont font;
    font.Bold = true;
    font.Italic = true;
    const QFont q = TQtFont::ToQFont(font);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.italic());
}

// The faces the mapping names are the ones the set-up script installs; a
// machine without them would draw the captions in some other face.
TEST(QtFontTest, TheMappedFacesAreInstalled) {
    const QStringList families = QFontDatabase::families();
    for (const char *face : {TQtFont::LatinFace, TQtFont::ChineseFace})
        EXPECT_TRUE(families.contains(face)) << face << " is not installed";
}

TEST(QtFontTest, ChineseCaptionIsDrawnFromTheTraditionalChineseFace) {
    TFont font;
    font.Height = -20;
    const QFont q = TQtFont::ToQFont(font);
    const QString caption = QString::fromUtf8("\xE8\xA8\x88\xE7\xAE\x97\xE6\xAC\xA1\xE6\x95\xB8\xEF\xBC\x9A");
    // Every character must have a glyph in one of the listed faces, so Qt's
    // system fallback is never asked.
    QFont chinese(TQtFont::ChineseFace);
    QFontMetrics metrics(chinese);
    for (QChar c : caption) EXPECT_TRUE(metrics.inFont(c)) << std::hex << static_cast<unsigned>(c.unicode());
    EXPECT_EQ(QFontInfo(q).family(), TQtFont::LatinFace);
}

}  // namespace
