/*
 * Drives the program's window, its station and a Reconnector against simulated gauges behind a
 * symbolic link named as udev names one, and checks what happens when the device goes away and
 * comes back. OpenBehindLink must run first in each test: it opens the window through the link,
 * lengthens the read timeout, and only then builds the Reconnector and hands it to the station
 * through the fixture's options. An unplug is the link removed and the simulator hung up; a replug
 * is the link made again to a fresh pty. The Port menu tests list ports from a TablePortSource
 * instead of udev.
 */
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <filesystem>

#include "PortList.h"
#include "Reconnector.h"
#include "StationFixture.h"
#include "SysUtils.h"
#include "TRecordingCanvas.h"

namespace {

namespace fs = std::filesystem;
using gauge_sim::GaugeSimulator;

// Ports as a test lists them: the real ptys of the test, under names udev
// would give them.
class TablePortSource : public PortSource {
public:
    // Ignores the failure argument and returns the list as it stands, so a device pushed in later
    // shows the next time the menu is filled.
    std::vector<Device> Devices(Failure &) const override { return devices; }
    std::vector<Device> devices;
};

// The program's window with its station and the reconnector, on a gauge
// behind a symbolic link as udev makes one in /dev/serial/by-id.
class ReconnectTest : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        link = dir / "usb-Gauge_Co_RG1_0042-if00-port0";
    }
    // The station was given the reconnector's raw pointer through options, so the station goes
    // before the reconnector.
    void TearDown() override {
        Application->DestroyForms();
        station.reset();
        reconnector.reset();
        StationFixture::TearDown();
    }

    void OpenBehindLink() {
        // The link must exist before the window opens, since the window opens the port by the
        // link's name.
        fs::create_symlink(gauge.DevicePath(), link);
        Configure();
        OpenWindow(link.string());
        ASSERT_TRUE(Form1->ComThread1->Connected()) << Status();
        // A gap of 201 ms ends a read, not 21: the unplug below must come
        // while the half reading is still being read, on a busy machine too.
        Form1->ComThread1->ComClose();
        Form1->ComThread1->SetTimeout(2000);
        ASSERT_TRUE(Form1->ReopenPort()) << Status();
        // Made after the port is open and before NewStation, because the station takes the
        // reconnector from options when it is built.
        reconnector = std::make_unique<Reconnector>(Form1);
        options.reconnector = reconnector.get();
        NewStation();
        // Counting starts only now, so handled counts just the readings the test sends from here
        // on.
        CountReadings();
    }

    // One reading at a time, each taken before the next.
    void SendOneByOne(GaugeSimulator &line, const std::vector<std::string> &readings) {
        for (const std::string &reading : readings) {
            // handled skips cut-off readings, so its growing by one means this reading was taken
            // whole.
            const int before = handled;
            line.Send(reading);
            ASSERT_TRUE(PumpUntil([&] { return handled > before; })) << Status();
        }
    }

    fs::path link;
    std::unique_ptr<Reconnector> reconnector;
};

// One part's worth of readings, TMeasurement::MaxSamples of them, each formatted as the gauge
// sends it.
std::vector<std::string> Readings(unsigned seed) {
    std::vector<std::string> readings;
    for (double d : GaugeSimulator::GeneratePart(TMeasurement::MaxSamples, seed))
        readings.push_back(GaugeSimulator::FormatReading(d));
    return readings;
}

}  // namespace

TEST_F(ReconnectTest, AGaugeUnpluggedMidPartIsOpenedAgainAndThePartGoesOnWithoutTheCutReading) {
    OpenBehindLink();
    const std::vector<std::string> part = Readings(3);
    // The part splits at index 12: the first device gets readings 0 to 11, reading 12 is cut by
    // the unplug, and after starts again with reading 12 in full, so with 30 readings before holds
    // 12 and after 18.
    const std::vector<std::string> before(part.begin(), part.begin() + 12), after(part.begin() + 12, part.end());
    // The status line shows in parentheses the device the link resolves to, so the expected text
    // uses the canonical path.
    const std::string firstDevice = fs::canonical(gauge.DevicePath()).string();
    SendOneByOne(gauge, before);
    EXPECT_EQ(PortStatus().rfind(link.string() + " (" + firstDevice + ") 9600 7E2 connected", 0), 0u) << Status();

    // Unplugged: half a reading is in the read when the line goes, and the
    // link goes with the device.
    gauge.Send(part[12].substr(0, 5));
    // The five bytes must have left the simulator before the hang-up, so they are in the window's
    // read when the line goes.
    ASSERT_TRUE(gauge.DrainOutput(std::chrono::seconds(10)));
    // The link goes before the hang-up, as it goes with the device, so the first waiting status
    // already shows it missing.
    fs::remove(link);
    gauge.HangUp();
    ASSERT_TRUE(PumpUntil([] { return PortStatus().find("waiting:") != std::string::npos; })) << Status();
    EXPECT_EQ(PortStatus().rfind(link.string() + " (missing) 9600 7E2 waiting: Read Error: 5", 0), 0u) << Status();
    // It tries again, and finds nothing there yet.
    EXPECT_TRUE(PumpUntil([] { return PortStatus().find("waiting: Comport Unavailable.") != std::string::npos; }))
        << Status();
    EXPECT_TRUE(reconnector->Waiting());
    // The five bytes in flight were rejected, so only the twelve whole readings count.
    EXPECT_EQ(Form1->Measurement.AcceptedSamples(), 12) << "the cut reading was not taken";

    // Plugged back: another pty behind the same name.
    GaugeSimulator replugged;
    // The clock starts before the link appears, so reopenMs is how long the reconnector takes to
    // find the device again by its name.
    QElapsedTimer timer;
    timer.start();
    fs::create_symlink(replugged.DevicePath(), link);
    ASSERT_TRUE(PumpUntil([&] { return !reconnector->Waiting() && Form1->ComThread1->Reading(); })) << Status();
    const auto reopenMs = timer.elapsed();
    EXPECT_LT(reopenMs, 10000) << "opened again " << reopenMs << " ms after the device came back";
    EXPECT_EQ(PortStatus().rfind(
                  link.string() + " (" + fs::canonical(replugged.DevicePath()).string() + ") 9600 7E2 connected", 0),
              0u)
        << Status();
    SendOneByOne(replugged, after);

    // The part is the one an uninterrupted read gives.
    TMeasurement uninterrupted;
    TRecordingCanvas canvas;
    // The reference takes every reading in one run, with nothing cut, through the same
    // PacketReceived path.
    for (const std::string &reading : part) uninterrupted.PacketReceived(reading.c_str(), canvas);
    EXPECT_EQ(Form1->Measurement.AcceptedDigits(), uninterrupted.AcceptedDigits());
    AnsiString roundness, expected;
    ASSERT_TRUE(uninterrupted.Roundness(expected));
    // Clicking Button4 must leave in Edit1 the same roundness text the reference gives.
    Form1->Button4->Click();
    EXPECT_EQ(Form1->Edit1->Text(), expected);

    Application->DestroyForms();
    const auto readings = Lines(Read(dir / "records" / "readings.csv"));
    int cut = 0;
    for (const std::string &row : readings)
        if (row.find("," + part[12].substr(0, 5) + ",,rejected,cut off: the line hung up") != std::string::npos) ++cut;
    EXPECT_EQ(cut, 1);
    // 12 accepted before the unplug plus 18 after make the 30 sample rows; with the header and the
    // one rejected cut row that is 32.
    EXPECT_EQ(readings.size(), 1u + 30u + 1u) << "header, 30 samples, the cut reading";
    const auto parts = Lines(Read(dir / "records" / "parts.csv"));
    // The header and the one part, complete with 30 samples.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NE(parts[1].find(",30,yes,"), std::string::npos) << parts[1];
}

TEST_F(ReconnectTest, ClosingTheWindowWhileWaitingClosesAtOnce) {
    OpenBehindLink();
    fs::remove(link);
    gauge.HangUp();
    ASSERT_TRUE(PumpUntil([&] { return reconnector->Waiting(); })) << Status();
    Form1->Close();
    Application->DestroyForms();
    EXPECT_EQ(Form1, nullptr);
    // Once the window is gone the reconnector stops waiting by itself.
    EXPECT_FALSE(reconnector->Waiting()) << "nothing tries to open a port for a window that is gone";
}

TEST_F(ReconnectTest, ThePortMenuListsThePortsPresentAndOpensTheChosenOneAtOnce) {
    GaugeSimulator second;
    TablePortSource source;
    // The menu text joins the path with the last three fields after a dot: path · Gauge Co RG1
    // 0042.
    source.devices = {{gauge.DevicePath(), {}, false, "", "Gauge Co", "RG1", "0042"}};
    // Set before OpenBehindLink, since NewStation hands it to StationCommands.
    portSource = &source;
    OpenBehindLink();
    QMenu *menu = commands->PortMenu();
    ASSERT_NE(menu, nullptr);
    commands->FillPortMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text().toStdString(), gauge.DevicePath() + " · Gauge Co RG1 0042");
    // Checked although the window opened the link, because the link resolves to this device.
    EXPECT_TRUE(menu->actions()[0]->isChecked()) << "the port open now, by its link";

    // Plugged in while the program runs: there the next time the menu opens.
    source.devices.push_back({second.DevicePath(), {}, false, "", "", "", ""});
    commands->FillPortMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    // The order of the two entries is not assumed; the new one is found by its bare path, as its
    // other fields are empty.
    QAction *other =
        menu->actions()[0]->text().toStdString() == second.DevicePath() ? menu->actions()[0] : menu->actions()[1];
    EXPECT_EQ(other->text().toStdString(), second.DevicePath());
    EXPECT_FALSE(other->isChecked());

    other->trigger();
    EXPECT_TRUE(Form1->ComThread1->Reading()) << Status();
    EXPECT_EQ(Form1->ComThread1->Device().str(), second.DevicePath());
    // Chosen directly, not through a link, so no resolved device is shown in parentheses.
    EXPECT_EQ(PortStatus().rfind(second.DevicePath() + " 9600 7E2 connected", 0), 0u) << Status();
    SendOneByOne(second, {"14.9250\r\n"});
    EXPECT_EQ(Form1->Measurement.AcceptedSamples(), 1);
    // The choice is saved, both as the raw key and as StationSettings reads it back.
    EXPECT_EQ(QSettings(settingsFile, QSettings::IniFormat).value("port").toString().toStdString(),
              second.DevicePath());
    EXPECT_EQ(StationSettings::Load(settingsFile).port.toStdString(), second.DevicePath());
}

TEST_F(ReconnectTest, AChosenPortThatCannotBeOpenedIsWaitedFor) {
    TablePortSource source;
    // This path is only in the table and nothing is on disk there yet, so opening it fails.
    const fs::path later = dir / "usb-Later-if00-port0";
    source.devices = {{later.string(), {}, false, "", "", "", ""}};
    portSource = &source;
    OpenBehindLink();
    commands->FillPortMenu();
    ASSERT_EQ(commands->PortMenu()->actions().size(), 1);
    commands->PortMenu()->actions()[0]->trigger();
    // Triggering a port that cannot be opened leaves the reconnector waiting on it instead of
    // giving up.
    EXPECT_TRUE(reconnector->Waiting());
    EXPECT_EQ(PortStatus().rfind(later.string() + " (missing) 9600 7E2 waiting: Comport Unavailable.", 0), 0u)
        << Status();
    GaugeSimulator plugged;
    // Making the link is all it takes; the reconnector's retries find the device.
    fs::create_symlink(plugged.DevicePath(), later);
    ASSERT_TRUE(PumpUntil([&] { return Form1->ComThread1->Reading(); })) << Status();
    EXPECT_FALSE(reconnector->Waiting());
}
