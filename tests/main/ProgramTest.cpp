/*
 * Runs the real program without a display and checks what it prints, its exit status, and the
 * pictures it writes. A table of options is run through one parameterised test, which looks for
 * expected substrings in standard output or standard error. The demo runs are checked by loading
 * the PNG they write and counting exactly coloured pixels in fixed areas of the window. Snapshot
 * paths that cannot be written, and a display that does not answer, must each give a single line
 * on standard error and status 1.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "ProgramVersion.h"
#include "ChildProcess.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;

// As on a machine without a display: the program must find its way alone.
ChildProcess::Options Headless(const std::string &folder = {}) {
    // The three display variables are set to nullopt so they are absent; any folder given becomes
    // the working directory.
    ChildProcess::Options options;
    options.environment = {
        {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};
    options.workingDirectory = folder;
    return options;
}

// expected holds substrings, each of which must appear somewhere in the one stream that onStdout
// picks.
struct OptionCase {
    const char *name;
    std::vector<std::string> args;
    int exitCode;
    bool onStdout;  // else standard error
    std::vector<std::string> expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OptionCase &c, std::ostream *os) { *os << c.name; }

// Usage errors exit with 2, with the reason and the usage on standard error; the version line is
// matched including its newline.
const OptionCase kOptions[] = {
    {"Help", {"--help"}, 0, true, {"Usage: roundness", "--port DEVICE", "--demo", "--snapshot FILE", "--strict"}},
    {"Version", {"--version"}, 0, true, {std::string("roundness ") + Gauge::kProgramVersion + "\n"}},
    {"UnknownOption", {"--bogus"}, 2, false, {"roundness: unknown option '--bogus'", "Usage: roundness"}},
    {"SnapshotWithoutDemo", {"--snapshot", "x.png"}, 2, false, {"only works with '--demo'", "Usage:"}},
};

class ProgramOptionTest : public testing::TestWithParam<OptionCase> {};

TEST_P(ProgramOptionTest, AnswersAsALinuxToolDoes) {
    std::vector<std::string> argv = {ROUNDNESS_BINARY};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    ChildProcess program(argv, Headless());
    ASSERT_TRUE(program.Wait(60s));
    EXPECT_EQ(program.ExitCode(), GetParam().exitCode);
    const std::string text = GetParam().onStdout ? program.Stdout() : program.Stderr();
    for (const std::string &expected : GetParam().expected)
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " missing from:\n" << text;
    // A successful answer must leave standard error empty.
    if (GetParam().exitCode == 0) {
        EXPECT_EQ(program.Stderr(), "");
    }
}

// Test names come from the name field, so each must be unique and usable in a test name.
INSTANTIATE_TEST_SUITE_P(Table, ProgramOptionTest, testing::ValuesIn(kOptions),
                         [](const testing::TestParamInfo<OptionCase> &p) { return std::string(p.param.name); });

// The loops use <= because QRect's right() and bottom() are inclusive; only pixels exactly equal
// to the colour are counted.
int CountColour(const QImage &image, QRect area, QColor colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += QColor(image.pixel(x, y)) == colour;
    return n;
}

void ExpectFinishedWindow(const std::string &file) {
    QImage image(QString::fromStdString(file));
    ASSERT_FALSE(image.isNull()) << file << " is not a readable PNG";
    // The checks below use fixed coordinates, so they hold only for a 730 × 465 window.
    ASSERT_EQ(image.size(), QSize(730, 465));
    EXPECT_EQ(QColor(image.pixel(650, 400)), QColor(192, 192, 192)) << "window colour";
    // The chart area starts at (51, 51) and is 298 × 98; each of the four line colours must cover
    // more than 100 pixels in it.
    const QRect chart(51, 51, 298, 98);
    EXPECT_GT(CountColour(image, chart, QColor(255, 0, 0)), 100) << "trend in red";
    EXPECT_GT(CountColour(image, chart, QColor(0, 255, 255)), 100) << "maximum line in aqua";
    EXPECT_GT(CountColour(image, chart, QColor(0, 255, 0)), 100) << "minimum line in lime";
    EXPECT_GT(CountColour(image, chart, QColor(255, 0, 255)), 100) << "average line in fuchsia";
    EXPECT_GT(CountColour(image, QRect(450, 40, 200, 220), QColor(0, 0, 255)), 100) << "polar plot in blue";
}

TEST(ProgramDemoTest, SnapshotWritesTheFinishedWindowAndExits) {
    const TempFolder temp("roundness-program");
    const std::string folder = temp.String();
    const std::string file = folder + "/finished.png";
    ChildProcess program({ROUNDNESS_BINARY, "--demo", "--snapshot", file}, Headless());
    // The part takes about 5 s; the rest is room for a loaded machine.
    ASSERT_TRUE(program.Wait(120s)) << "still running";
    EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();
    EXPECT_NE(program.Stdout().find(file), std::string::npos) << program.Stdout();
    ExpectFinishedWindow(file);
}

TEST(ProgramDemoTest, WithoutADisplayTheDemoWritesItsPictureInTheCurrentFolder) {
    const TempFolder temp("roundness-program");
    const std::string folder = temp.String();
    // Without --snapshot, the headless demo names its picture roundness-demo.png in the working
    // directory.
    ChildProcess program({ROUNDNESS_BINARY, "--demo"}, Headless(folder));
    ASSERT_TRUE(program.Wait(120s)) << "still running";
    EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();
    EXPECT_NE(program.Stdout().find("roundness-demo.png"), std::string::npos) << program.Stdout();
    ExpectFinishedWindow(folder + "/roundness-demo.png");
}

// A picture that cannot be written is named, with the reason, before the
// demo takes its five seconds.
TEST(ProgramDemoTest, AnUnwritableSnapshotIsRefusedBeforeTheDemoRuns) {
    const TempFolder temp("roundness-program");
    const std::string folder = temp.String();
    // The three ways a path can fail: its folder does not exist, it is a directory, or it is a
    // device; each must name the path and the reason exactly.
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {folder + "/no-such-folder/x.png", "No such file or directory"},
        {folder, "Is a directory"},
        {"/dev/null", "not a regular file"},
    };
    for (const auto &c : cases) {
        ChildProcess program({ROUNDNESS_BINARY, "--demo", "--snapshot", c.file}, Headless());
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(program.Wait(60s)) << "still running";
        // Under 4 s, less than the demo's five, so the refusal comes before the part is run.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 4s) << "the demo ran first";
        EXPECT_EQ(program.ExitCode(), 1);
        EXPECT_EQ(program.Stderr(), "roundness: cannot write " + c.file + ": " + c.reason + "\n");
    }
    // The folder must still be empty, so a refused path leaves no file behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing is left behind";
}

// A display that does not answer: one line in words and status 1, where Qt
// alone would abort.
TEST(ProgramDisplayTest, AnUnreachableDisplayIsOneLineAndStatusOne) {
    const TempFolder temp("roundness-program");
    const std::string folder = temp.String();
    ChildProcess::Options options = Headless(folder);
    options.environment["DISPLAY"] = ":93";  // no X server listens there
    options.environment["XDG_RUNTIME_DIR"] = folder;
    ASSERT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X93"));
    // /dev/null as the port; the display error must come first, and the port is never read.
    ChildProcess program({ROUNDNESS_BINARY, "--port", "/dev/null"}, options);
    ASSERT_TRUE(program.Wait(60s)) << "still running";
    EXPECT_EQ(program.ExitCode(), 1);
    EXPECT_EQ(program.Stderr(),
              "roundness: cannot reach the display ':93': no window system answers there (unset DISPLAY to run "
              "without a window)\n");
}

}  // namespace
