/*
 * Table-driven checks of PartIdRule::Checked. Each case gives the typed ID, the text expected back
 * (empty when refused) and a fragment the refusal reason must contain. An ID that is taken loses
 * trailing CR or CR LF and surrounding spaces. A line break inside, including U+2028 and U+2029,
 * is refused with "one line". Control characters and bidirectional format characters are refused
 * with their code point in U+ form.
 */
#include <gtest/gtest.h>

#include "PartIdRule.h"

namespace {
struct IdCase {
    const char *name;
    QString typed;
    QString kept;       // empty: refused
    // Defaults to empty, so cases that are taken list only three fields.
    QString because{};  // words of the refusal
};
// Lets gtest print a case by its name instead of dumping the QString members.
void PrintTo(const IdCase &c, std::ostream *os) { *os << c.name; }

// The bidirectional cases sit at the ends of their ranges: U+202A, U+202E, U+2066 and U+2069, plus
// the single marks. The neighbours U+2029, refused as a line break, and U+202F, taken as text,
// show where the ranges stop.
const IdCase kIds[] = {
    {"Plain", "4711-B", "4711-B"},
    {"CommasAndQuotesAreText", "A \"1\", B", "A \"1\", B"},
    {"ScannersEnter", "4711-B\r", "4711-B"},
    {"ScannersCrLf", "4711-B\r\n", "4711-B"},
    {"SpacesAround", "  4711  ", "4711"},
    {"Unicode", QString::fromUtf8("零件-7"), QString::fromUtf8("零件-7")},
    {"PastedLineBreak", "A-1\n99999,spoof", "", "one line"},
    {"PastedCarriageReturn", "A-1\r99999", "", "one line"},
    {"UnicodeLineSeparator", QString("A") + QChar(0x2028) + "B", "", "one line"},
    {"Tab", "A\tB", "", "U+0009"},
    {"Escape", "A\x1b[31mB", "", "U+001B"},
    {"Nul", QString("A") + QChar(0) + "B", "", "U+0000"},
    {"Delete", "A\x7f", "", "U+007F"},
    // Bidirectional format characters, at each end of their ranges.
    {"RightToLeftOverride", QString("ID-") + QChar(0x202E) + "7-B", "", "U+202E"},
    {"LeftToRightEmbedding", QString("ID") + QChar(0x202A), "", "U+202A"},
    {"LeftToRightIsolate", QString("ID") + QChar(0x2066), "", "U+2066"},
    {"PopDirectionalIsolate", QString("ID") + QChar(0x2069), "", "U+2069"},
    {"LeftToRightMark", QString("ID") + QChar(0x200E), "", "U+200E"},
    {"RightToLeftMark", QString("ID") + QChar(0x200F), "", "U+200F"},
    {"ArabicLetterMark", QString("ID") + QChar(0x061C), "", "U+061C"},
    // Beside the ranges: text.
    {"HebrewAndArabicLetters", QString::fromUtf8("ID-\u05D0\u0627"), QString::fromUtf8("ID-\u05D0\u0627")},
    {"ParagraphSeparatorJustBeforeThem", QString("ID") + QChar(0x2029) + "7", "", "one line"},
    {"NarrowNoBreakSpaceAfterTheOverrides", QString("ID") + QChar(0x202F) + "7", QString("ID") + QChar(0x202F) + "7"},
};

class PartIds : public testing::TestWithParam<IdCase> {};
}  // namespace

TEST_P(PartIds, AreOneLineWithoutControlCharacters) {
    const IdCase &c = GetParam();
    // Starts non-empty, so an ID that is taken must clear the reason rather than leave it as it
    // was.
    QString why = "stale";
    EXPECT_EQ(PartIdRule::Checked(c.typed, why), c.kept);
    if (c.because.isEmpty()) {
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    } else {
        EXPECT_TRUE(why.contains(c.because)) << why.toStdString();
    }
}

// Test names come from each case's name, so names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Ids, PartIds, testing::ValuesIn(kIds),
                         [](const testing::TestParamInfo<IdCase> &p) { return std::string(p.param.name); });
