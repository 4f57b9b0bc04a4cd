#include <QImage>
#include <QPixmap>

#include "Form1Fixture.h"

namespace {

// Every window pixel is 2 × 2 device pixels; read when Qt starts, so set
// before the test program's main makes the application.
const bool kScaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

class Form1HighDensityTest : public Form1Fixture {};

// The rows of the red trend between two device rows, as bit masks.
std::vector<std::vector<bool>> RedRows(const QImage &image, QRect area) {
    std::vector<std::vector<bool>> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::vector<bool> row;
        for (int x = area.left(); x <= area.right(); ++x) row.push_back(QColor(image.pixel(x, y)) == QColor(Qt::red));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST_F(Form1HighDensityTest, TheDrawingAreaHasTheScreensFullResolution) {
    ASSERT_TRUE(kScaled);
#ifdef ROUNDNESS_THREAD_SANITIZER
    // Qt scales a large image on its own thread pool, whose futex locks
    // ThreadSanitizer cannot see: it would report Qt's hand-over as a race.
    GTEST_SKIP() << "Qt's image threads are not visible to ThreadSanitizer";
#endif
    OpenWindow(MissingDevice);
    ASSERT_EQ(Form1->Widget()->devicePixelRatioF(), 2.0);
    const QImage &image = Form1->Canvas->Image();
    EXPECT_EQ(image.size(), QSize(1460, 930));
    EXPECT_EQ(Form1->Canvas->Width(), 730) << "coordinates stay in window pixels";

    // The first sample's segment runs from (50, 130) to (60, 144).
    Form1->Measurement.PacketReceived("14.9250", *Form1->Canvas);
    const auto rows = RedRows(image, QRect(100, 262, 21, 24));
    int rowsWithRed = 0, pairsThatDiffer = 0;
    for (std::size_t i = 0; i + 1 < rows.size(); i += 2) pairsThatDiffer += rows[i] != rows[i + 1];
    for (const auto &row : rows) rowsWithRed += std::count(row.begin(), row.end(), true) > 0;
    EXPECT_EQ(rowsWithRed, 24) << "the segment crosses every device row";
    // Drawn at 1× and scaled up, each pair of device rows would be the same.
    EXPECT_GT(pairsThatDiffer, 6) << "the line climbs in steps of one device pixel";

    const QImage shown = Form1->Widget()->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(1460, 930));
    EXPECT_EQ(RedRows(shown, QRect(100, 262, 21, 24)), rows) << "the window shows the image as it is";
}
