/*
 * Checks TImageCanvas pixel by pixel: line drawing with one- and two-pixel pens, colour conversion
 * from TColor, opaque text cells, resizing, and the change notification. Each test draws on a new
 * canvas and reads back its QImage. A pixel with zero alpha counts as untouched. The line and
 * colour cases are table-driven, and PrintTo names each case in test output.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QColor>
#include <string>
#include <vector>

#include "TImageCanvas.h"
#include "TQtColor.h"

namespace {

struct Point {
    int x, y;
};

std::string Where(Point p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// A pixel counts as painted when its alpha is non-zero; the untouched pixels in these tests are
// expected to keep zero alpha.
bool IsPainted(const QImage &image, Point p) { return qAlpha(image.pixel(p.x, p.y)) != 0; }

// painted and untouched are only sample points; together they check both end points, a middle
// pixel, one step past each end and, for some lines, the neighbours to either side.
struct LineCase {
    const char *name;
    Point from, to;
    std::vector<Point> painted;    // must carry the pen colour
    std::vector<Point> untouched;  // must stay as they were
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

// A one-pixel pen sets both end points and every pixel between, whichever
// way the line is drawn, and nothing beyond them.
const LineCase kLines[] = {
    {"Rightwards", {10, 10}, {20, 10}, {{10, 10}, {15, 10}, {20, 10}}, {{21, 10}, {9, 10}, {15, 9}, {15, 11}}},
    {"Leftwards", {20, 10}, {10, 10}, {{20, 10}, {15, 10}, {10, 10}}, {{9, 10}, {21, 10}}},
    {"Downwards", {5, 3}, {5, 9}, {{5, 3}, {5, 6}, {5, 9}}, {{5, 10}, {5, 2}, {4, 5}, {6, 5}}},
    {"Upwards", {5, 9}, {5, 3}, {{5, 9}, {5, 3}}, {{5, 10}, {5, 2}}},
    {"Diagonal", {10, 10}, {15, 15}, {{10, 10}, {12, 12}, {15, 15}}, {{16, 16}, {9, 9}, {11, 10}, {10, 11}}},
    {"DiagonalBack", {15, 15}, {10, 10}, {{15, 15}, {10, 10}}, {{16, 16}, {9, 9}}},
    {"SteepSlope", {0, 0}, {3, 12}, {{0, 0}, {3, 12}}, {{3, 13}, {4, 12}}},
    {"SinglePixelStep", {30, 30}, {31, 30}, {{30, 30}, {31, 30}}, {{32, 30}, {29, 30}}},
};

class ImageCanvasLineTest : public testing::TestWithParam<LineCase> {};

// After LineTo the pen position must be the target point, whichever way the line ran.
TEST_P(ImageCanvasLineTest, SetsExactlyTheEndPointsAndThePixelsBetween) {
    TImageCanvas canvas(40, 40);
    canvas.Pen->Color = clRed;
    canvas.Pen->Width = 1;
    canvas.MoveTo(GetParam().from.x, GetParam().from.y);
    canvas.LineTo(GetParam().to.x, GetParam().to.y);
    const QImage &image = canvas.Image();
    // The painted points must be the exact pen colour, with no blending at the ends or in the
    // middle.
    for (Point p : GetParam().painted) EXPECT_EQ(QColor(image.pixel(p.x, p.y)), QColor(255, 0, 0)) << "at " << Where(p);
    for (Point p : GetParam().untouched) EXPECT_FALSE(IsPainted(image, p)) << "at " << Where(p);
    EXPECT_EQ(canvas.PenX(), GetParam().to.x);
    EXPECT_EQ(canvas.PenY(), GetParam().to.y);
}

INSTANTIATE_TEST_SUITE_P(Table, ImageCanvasLineTest, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<LineCase> &p) { return std::string(p.param.name); });

// The line from (3,5) to (50,41) has dx 47 and dy 36, so the x axis is longer and 47 + 1 = 48
// pixels are expected.
TEST(ImageCanvasTest, AntialiasingIsOffSoEveryPixelIsPenOrNothing) {
    TImageCanvas canvas(60, 60);
    canvas.Pen->Color = clBlue;
    canvas.MoveTo(3, 5);
    canvas.LineTo(50, 41);
    const QImage &image = canvas.Image();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!IsPainted(image, {x, y})) continue;
            ++painted;
            // ASSERT stops at the first pixel of another colour, which would be a sign of
            // antialiasing, instead of reporting every blended pixel.
            ASSERT_EQ(QColor(image.pixel(x, y)), QColor(0, 0, 255)) << "at " << Where({x, y});
        }
    EXPECT_EQ(painted, 48);  // one pixel per column of the longer axis, both ends included
}

struct ColorCase {
    TColor color;
    QColor expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ColorCase &c, std::ostream *os) { *os << std::hex << c.color; }

class ImageCanvasColorTest : public testing::TestWithParam<ColorCase> {};

// TColor holds red in the low byte: 0x00123456 must come out as red 0x56, green 0x34, blue 0x12.
// The drawn pixel and TQtColor::ToQColor must agree.
TEST_P(ImageCanvasColorTest, PenColourIsStoredBlueGreenRed) {
    TImageCanvas canvas(10, 10);
    canvas.Pen->Color = GetParam().color;
    canvas.MoveTo(0, 0);
    canvas.LineTo(5, 0);
    EXPECT_EQ(QColor(canvas.Image().pixel(2, 0)), GetParam().expected);
    // Checks the conversion on its own, so a mismatch shows whether the conversion or the drawing
    // is at fault.
    EXPECT_EQ(TQtColor::ToQColor(GetParam().color), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageCanvasColorTest,
    testing::Values(ColorCase{clRed, QColor(255, 0, 0)}, ColorCase{clNavy, QColor(0, 0, 128)},
                    ColorCase{clAqua, QColor(0, 255, 255)}, ColorCase{clFuchsia, QColor(255, 0, 255)},
                    ColorCase{clLime, QColor(0, 255, 0)}, ColorCase{0x00123456, QColor(0x56, 0x34, 0x12)},
                    ColorCase{clWindowText, QColor(0, 0, 0)}, ColorCase{clBtnFace, QColor(192, 192, 192)}));

// A 2-pixel horizontal pen must cover exactly two rows at x 25. The second row may be above the
// line, hence the check of either y 30 or y 29 at the start.
TEST(ImageCanvasTest, WiderPenIsAsThickAsItsWidthAndKeepsTheEnds) {
    TImageCanvas canvas(60, 60);
    canvas.Pen->Color = clBlue;
    canvas.Pen->Width = 2;
    canvas.MoveTo(10, 30);
    canvas.LineTo(40, 30);
    const QImage &image = canvas.Image();
    int rows = 0;
    for (int y = 20; y < 40; ++y) rows += IsPainted(image, {25, y});
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(IsPainted(image, {10, 30}) || IsPainted(image, {10, 29}));
    // No pixels past either end in either row, so the wide pen adds no cap beyond the end points.
    EXPECT_FALSE(IsPainted(image, {9, 30}));
    EXPECT_FALSE(IsPainted(image, {9, 29}));
    EXPECT_FALSE(IsPainted(image, {41, 30}));
    EXPECT_FALSE(IsPainted(image, {41, 29}));
}

// The text cell starts exactly at the TextOut point and is filled with the brush colour. Nothing
// is painted to the left of it or above it.
TEST(ImageCanvasTest, TextHasAnOpaqueBackgroundOfTheBrushColour) {
    TImageCanvas canvas(200, 60);
    canvas.BrushColor = clSilver;
    canvas.Font->Color = clBlack;
    canvas.Font->Height = -11;
    canvas.TextOut(20, 10, "30");
    const QImage &image = canvas.Image();
    EXPECT_EQ(QColor(image.pixel(20, 10)), QColor(192, 192, 192));  // top left of the cell
    EXPECT_FALSE(IsPainted(image, {19, 10}));
    EXPECT_FALSE(IsPainted(image, {20, 9}));
    int black = 0, silver = 0;
    // A 14 by 14 box from the TextOut point must hold some black pixels (the digits) and some
    // silver ones (the brush background).
    for (int y = 10; y < 24; ++y)
        for (int x = 20; x < 34; ++x) {
            const QColor c(image.pixel(x, y));
            black += c == QColor(0, 0, 0);
            silver += c == QColor(192, 192, 192);
        }
    EXPECT_GT(black, 5) << "the digits are drawn";
    EXPECT_GT(silver, 20) << "around them, the brush";
}

// Growing keeps earlier pixels and leaves the new area transparent; shrinking to 25 by 25 keeps
// pixels that are still inside the image.
TEST(ImageCanvasTest, ResizingKeepsWhatWasDrawn) {
    TImageCanvas canvas(50, 50);
    canvas.Pen->Color = clRed;
    canvas.MoveTo(10, 10);
    canvas.LineTo(30, 10);
    canvas.SetSize(100, 80);
    ASSERT_EQ(canvas.Image().size(), QSize(100, 80));
    EXPECT_EQ(QColor(canvas.Image().pixel(20, 10)), QColor(255, 0, 0));
    EXPECT_FALSE(IsPainted(canvas.Image(), {70, 60}));
    canvas.SetSize(25, 25);
    EXPECT_EQ(QColor(canvas.Image().pixel(20, 10)), QColor(255, 0, 0));
}

// MoveTo only moves the pen and must not signal a change; LineTo and TextOut each signal one.
TEST(ImageCanvasTest, TellsAfterEveryDrawingCall) {
    TImageCanvas canvas(20, 20);
    int changes = 0;
    canvas.OnChange = [&changes] { ++changes; };
    canvas.MoveTo(1, 1);
    EXPECT_EQ(changes, 0);
    canvas.LineTo(5, 5);
    canvas.TextOut(0, 0, "x");
    EXPECT_EQ(changes, 2);
}

}  // namespace
