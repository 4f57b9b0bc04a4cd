/*
 * Opens the real measuring window with a missing device and checks its drawing pixel by pixel,
 * both on the canvas image and on a grab of the widget. Readings are fed straight into
 * ComThread1PacketReceived as packets, with no port, and buttons are clicked to draw level lines,
 * the polar plot and the roundness. Expected colours come from the fixture's constants and from
 * the row formula the level-line test uses. The button cases are a table of member pointers, so a
 * single test body serves Max, Min and Average.
 */
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <ostream>

#include "Form1Fixture.h"
#include "TQtFont.h"

namespace {

using Form1DrawingTest = Form1Fixture;

// A red line drawn on the canvas must still be there after the window is hidden and shown, and
// after it is shrunk and grown back.
TEST_F(Form1DrawingTest, DrawingsSurviveHidingShowingAndResizing) {
    OpenWindow(MissingDevice);
    Form1->Show();
    Form1->Canvas->Pen->Color = clRed;
    Form1->Canvas->Pen->Width = 1;
    Form1->Canvas->MoveTo(400, 300);
    Form1->Canvas->LineTo(500, 300);

    auto check = [](const char *when) {
        // The canvas keeps the line, and the widget on screen must show it too.
        EXPECT_EQ(QColor(Form1->Canvas->Image().pixel(450, 300)), kRed) << when;
        const QImage shown = Form1->Widget()->grab().toImage();
        // The grab covers the whole client area, 730 by 465.
        ASSERT_EQ(shown.size(), QSize(730, 465)) << when;
        EXPECT_EQ(QColor(shown.pixel(450, 300)), kRed) << when;
        // One row below the one-pixel line, and far from it, the screen shows the window's silver
        // background.
        EXPECT_EQ(QColor(shown.pixel(450, 301)), kSilver) << when;
        EXPECT_EQ(QColor(shown.pixel(650, 400)), kSilver) << when;
    };
    check("drawn");
    Form1->Hide();
    PumpFor(50);
    Form1->Show();
    PumpFor(50);
    check("hidden and shown again");
    // At width 300 the line, drawn at x 400 to 500, falls outside the window; growing back must
    // bring it back.
    Form1->SetClientWidth(300);
    PumpFor(50);
    Form1->SetClientWidth(730);
    PumpFor(50);
    check("shrunk and grown again");
}

// The canvas is drawn beneath the child controls, so a button hides the drawing where it stands.
TEST_F(Form1DrawingTest, ControlsSitAboveTheDrawings) {
    OpenWindow(MissingDevice);
    Form1->Show();
    // Across Button1, which must hide the line where it stands.
    Form1->Canvas->Pen->Color = clRed;
    Form1->Canvas->MoveTo(0, 200);
    Form1->Canvas->LineTo(200, 200);
    const QImage shown = Form1->Widget()->grab().toImage();
    // At x 20 the line is visible; at x 70 Button1 covers it.
    EXPECT_EQ(QColor(shown.pixel(20, 200)), kRed);
    EXPECT_NE(QColor(shown.pixel(70, 200)), kRed) << "Button1 covers it";
}

// The axis labels are text on the canvas, in the window's font (height -13)
// on an opaque cell of the window's colour.
TEST_F(Form1DrawingTest, AxisLabelsAreDrawnInTheWindowsFont) {
    OpenWindow(MissingDevice);
    Form1->Show();
    // -13 is a pixel height; the canvas must use the same height and font name as the window.
    ASSERT_EQ(Form1->Font().Height, -13);
    EXPECT_EQ(Form1->Canvas->Font->Height, -13);
    EXPECT_EQ(Form1->Canvas->Font->Name, Form1->Font().Name);
    AnsiString packet = "14.9250\r\n";
    // A single packet is enough for the chart labels, including the label 30 checked below.
    Form1->ComThread1PacketReceived(nullptr, packet);

    const QFont font = TQtFont::ToQFont(Form1->Font());
    const QFontMetrics metrics(font);
    const QString label = "30";
    // The label cell is the text's advance by the font's height, placed at 350,160.
    const QRect cell(350, 160, metrics.horizontalAdvance(label), metrics.height());
    // The cell of the last label, as the canvas keeps it: nothing else is
    // drawn below the frame here.
    const QImage &canvas = Form1->Canvas->Image();
    // Where nothing was drawn the canvas stays transparent, so any alpha marks a drawn pixel.
    auto covered = [&canvas](int x, int y) { return qAlpha(canvas.pixel(x, y)) != 0; };
    int width = 0, height = 0;
    while (covered(cell.left() + width, cell.top() + 1)) ++width;
    while (covered(cell.left() + 1, cell.top() + height)) ++height;
    // The opaque run measured from the cell's corner must match the cell exactly: the label's
    // background fills its text box and no more.
    EXPECT_EQ(width, cell.width());
    EXPECT_EQ(height, cell.height());

    // On screen: the digits' ink, row by row, is that of the text drawn
    // alone in the window's font.
    QImage alone(cell.size(), QImage::Format_RGB32);
    // The reference text is drawn on silver in black, as the label sits on the window's colour.
    alone.fill(kSilver);
    {
        QPainter painter(&alone);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The baseline sits at the ascent, so the text's top lines up with the top of the cell.
        painter.drawText(0, metrics.ascent(), label);
    }
    const QImage shown = Form1->Widget()->grab().toImage();
    auto inkRows = [](const QImage &image, QRect area) {
        std::vector<int> rows;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            int ink = 0;
            // A pixel counts as ink when its lightness is below 128, so anti-aliased edges fall on
            // one side of the line in both images alike.
            for (int x = area.left(); x <= area.right(); ++x) ink += QColor(image.pixel(x, y)).lightness() < 128;
            rows.push_back(ink);
        }
        return rows;
    };
    const std::vector<int> expected = inkRows(alone, alone.rect());
    // The same ink count in every row means the same glyphs in the same font, without asking for
    // an exact pixel match.
    EXPECT_EQ(inkRows(shown, cell), expected);
    // At least 9 rows with ink prove real digits were drawn, not an empty cell matched by another
    // empty one.
    EXPECT_GE(std::count_if(expected.begin(), expected.end(), [](int ink) { return ink > 0; }), 9)
        << "digits of a 13-pixel font";
}

// Without samples, Button4 leaves Edit1 at its default text and explains why on the status line.
TEST_F(Form1DrawingTest, RoundnessBeforeAnySampleLeavesTheBoxAndSaysSo) {
    OpenWindow(MissingDevice);
    Form1->Button4->Click();
    EXPECT_EQ(Form1->Edit1->Text(), AnsiString("Edit1"));
    EXPECT_NE(Status().find("No samples yet: roundness needs at least one reading."), std::string::npos) << Status();
}

struct ButtonCase {
    const char *name;
    // A pointer to a member, so each case picks its own button on whichever Form1 is open.
    TButton *TForm1::*button;
    QColor color;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ButtonCase &c, std::ostream *os) { *os << c.name; }

class Form1ButtonTest : public Form1Fixture, public testing::WithParamInterface<ButtonCase> {};

// Each level line runs across the chart at the row of its value.
TEST_P(Form1ButtonTest, DrawsItsLevelLine) {
    OpenWindow(MissingDevice);
    // Three equal diameters of 14.9400 make the maximum, minimum and average radius all 7.47.
    AnsiString packet = "14.9400\r\n";
    for (int i = 0; i < 3; ++i) Form1->ComThread1PacketReceived(nullptr, packet);
    (Form1->*GetParam().button)->Click();
    // The case's colour picks the radius its button draws: aqua for the maximum, lime for the
    // minimum, otherwise the average.
    const double value = GetParam().color == QColor(0, 255, 255) ? Form1->Measurement.MaxRadius
                         : GetParam().color == QColor(0, 255, 0) ? Form1->Measurement.MinRadius
                                                                 : Form1->Measurement.AverageRadius;
    // For example, a radius of 7.47 gives 150 - 0.01 * 2000 = 130. Long double keeps the
    // difference from rounding onto a neighbouring row.
    const int row = static_cast<int>(150 - (static_cast<long double>(value) - 7.46L) * 2000);
    const QImage &image = Form1->Canvas->Image();
    // Two points far apart on the row show that the line runs across the chart.
    EXPECT_EQ(QColor(image.pixel(200, row)), GetParam().color) << "row " << row;
    EXPECT_EQ(QColor(image.pixel(340, row)), GetParam().color) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Table, Form1ButtonTest,
                         testing::Values(ButtonCase{"Max", &TForm1::Button1, QColor(0, 255, 255)},
                                         ButtonCase{"Min", &TForm1::Button2, QColor(0, 255, 0)},
                                         ButtonCase{"Average", &TForm1::Button3, QColor(255, 0, 255)}),
                         [](const testing::TestParamInfo<ButtonCase> &p) { return std::string(p.param.name); });

TEST_F(Form1DrawingTest, PolarPlotIsDrawnAroundItsCentre) {
    OpenWindow(MissingDevice);
    AnsiString packet = "14.9400\r\n";
    for (int i = 0; i < 30; ++i) Form1->ComThread1PacketReceived(nullptr, packet);
    // Copied, so the pixels that Button5 changed can be told apart from the trend drawn earlier.
    const QImage before = Form1->Canvas->Image();
    Form1->Button5->Click();
    const QImage &after = Form1->Canvas->Image();
    int blue = 0;
    // Only the right part of the window, from x 400, is searched, and only pixels that turned blue
    // count, so blue that was already there is ignored.
    for (int y = 0; y < 465; ++y)
        for (int x = 400; x < 730; ++x)
            if (after.pixel(x, y) != before.pixel(x, y) && QColor(after.pixel(x, y)) == QColor(0, 0, 255)) ++blue;
    EXPECT_GT(blue, 50);
}

}  // namespace
