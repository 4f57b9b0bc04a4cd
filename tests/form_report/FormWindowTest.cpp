// The form window on Qt's offscreen platform: what it says and draws for a
// complete part, a part still being measured and a part of constant width.

#include <gtest/gtest.h>

#include <QImage>

#include "FormTexts.h"
#include "FormWindow.h"
#include "SyntheticPart.h"

using namespace synthetic_part;

namespace {

// Grabs the chart widget as it is drawn now, so the tests can read colours at the positions where
// bars are expected.
QImage ChartImage(FormWindow &window) { return window.Chart()->grab().toImage(); }

// The tests find bars by passing this rectangle, inset 4 pixels on each side, to
// HarmonicChart::BarRect. The pixel checks hold only while this inset matches the area the chart
// draws its bars in.
QRectF ChartArea(FormWindow &window) { return QRectF(window.Chart()->rect()).adjusted(4, 4, -4, -4); }

// Counts pixels whose colour equals the given colour exactly. Antialiased edge pixels blend into
// other shades and are not counted, so the tests compare these counts only with zero or a lower
// bound.
int PixelsOf(const QImage &image, const QColor &color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == color) ++n;
    return n;
}

class FormWindowTest : public testing::Test {
protected:
    // Sizes and shows the window before each test, so the chart has a real geometry for grab() and
    // for BarRect.
    void SetUp() override {
        window.resize(600, 540);
        window.show();
    }
    FormWindow window;
};

TEST_F(FormWindowTest, IsAWindowOfItsOwnWithTheMethodNote) {
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowTitle(), QString("Form of the part"));
    EXPECT_EQ(window.Note()->text(), FormTexts::MethodNote());
    EXPECT_TRUE(window.Note()->text().contains("constant width"));
}

TEST_F(FormWindowTest, AnOvalPartShowsItsBarAtUprTwoAndSaysSo) {
    // A part with 5 µm of form at UPR 2 and 1 µm at UPR 8, both at phase 0, built as gauge digits
    // and turned into diameters.
    window.ShowPart(FormAnalysis::DiametersMm(Digits({{5.0, 2, 0.4}, {1.0, 8, 0.0}})));

    EXPECT_TRUE(window.Dominant()->text().startsWith("Dominant form: 2 UPR, amplitude 5.0"))
        << window.Dominant()->text().toStdString();
    EXPECT_TRUE(window.Ovality()->text().startsWith("Ovality (UPR 2): 5.0")) << window.Ovality()->text().toStdString();
    EXPECT_TRUE(window.Ovality()->text().endsWith(" \u00b5m."));
    EXPECT_FALSE(window.Ovality()->isHidden());

    // Samples the centre of each expected bar. UPR 2 must be drawn in the dominant colour and UPR
    // 8 in the plain bar colour.
    const QImage image = ChartImage(window);
    const QRectF upr2 = HarmonicChart::BarRect(ChartArea(window), window.Form(), 12, 2);
    const QRectF upr8 = HarmonicChart::BarRect(ChartArea(window), window.Form(), 12, 8);
    ASSERT_FALSE(upr2.isEmpty());
    ASSERT_FALSE(upr8.isEmpty());
    EXPECT_EQ(QColor(image.pixel(upr2.center().toPoint())), HarmonicChart::DominantColor());
    EXPECT_EQ(QColor(image.pixel(upr8.center().toPoint())), HarmonicChart::BarColor());
    // The 1 µm bar is about a fifth of the 5 µm one.
    EXPECT_NEAR(upr8.height() / upr2.height(), 0.2, 0.02);
    // Nothing at UPR 4, where the part has no form: plain background there.
    const QPointF empty(upr2.center().x() + (upr8.center().x() - upr2.center().x()) / 3, upr2.center().y());
    // A third of the way from UPR 2 to UPR 8 is two of the six bar steps, which lands on UPR 4 if
    // the bars are evenly spaced.
    EXPECT_EQ(QColor(image.pixel(empty.toPoint())), QColor(Qt::white));
}

TEST_F(FormWindowTest, FollowsThePartAndAnalysesItOnlyWhenComplete) {
    const std::vector<double> part = FormAnalysis::DiametersMm(Digits({{4.0, 6, 0.0}}));
    // Shows each unfinished part in turn, with 0 to 29 diameters. Each one must state its count
    // out of 30 and keep the ovality line hidden.
    for (std::size_t n = 0; n < part.size(); ++n) {
        window.ShowPart(std::vector<double>(part.begin(), part.begin() + static_cast<long>(n)));
        SCOPED_TRACE(n);
        EXPECT_EQ(window.Dominant()->text(),
                  QString("The form analysis needs a complete part: %1 of 30 diameters so far.").arg(n));
        EXPECT_TRUE(window.Ovality()->isHidden());
    }
    // After the last partial part of 29 diameters, the chart holds no pixel of either bar colour.
    EXPECT_EQ(PixelsOf(ChartImage(window), HarmonicChart::BarColor()), 0);
    EXPECT_EQ(PixelsOf(ChartImage(window), HarmonicChart::DominantColor()), 0);

    // The full 30 diameters switch the window from the count message to the analysis.
    window.ShowPart(part);
    EXPECT_TRUE(window.Dominant()->text().startsWith("Dominant form: 6 UPR"))
        << window.Dominant()->text().toStdString();
    EXPECT_GT(PixelsOf(ChartImage(window), HarmonicChart::DominantColor()), 100);
}

TEST_F(FormWindowTest, AThreeLobePartShowsNoEvenFormAndPointsToTheNote) {
    // Odd lobes cancel in a two-point diameter. Each diameter is r(θ)+r(θ+π), and
    // cos(3θ)+cos(3θ+3π) = 0, so all 30 diameters are 14.9250 and no bar is drawn.
    window.ShowPart(FormAnalysis::DiametersMm(Digits({{6.0, 3, 0.0}})));
    EXPECT_TRUE(window.Dominant()->text().startsWith("No even form: all 30 diameters are equal"));
    // The ovality is still shown, with a value of 0.00, and is not hidden.
    EXPECT_EQ(window.Ovality()->text(), QString("Ovality (UPR 2): 0.00 \u00b5m."));
    EXPECT_EQ(PixelsOf(ChartImage(window), HarmonicChart::DominantColor()), 0);
    EXPECT_EQ(PixelsOf(ChartImage(window), HarmonicChart::BarColor()), 0);
}

}  // namespace
