/*
 * Checks how COM port names become device paths and how ports are opened from them. COMn maps to
 * /dev/ttyS(n-1), and an assignment overrides that mapping for one name until the assignments are
 * cleared. A ScopedOpener replaces how ports are opened for as long as it lives and receives the
 * resolved device path. Assignments persist between tests, so each test clears them.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "TFakeSerialPort.h"
#include "TSerialPorts.h"

namespace {

TEST(TSerialPorts, ResolvesComNamesToDevices) {
    TSerialPorts::ClearAssignments();
    // Only upper-case COM followed by a number from 1 gives a device; anything else gives the
    // empty string.
    const struct {
        const char *name, *device;
    } rows[] = {
        {"COM1", "/dev/ttyS0"},
        {"COM2", "/dev/ttyS1"},
        {"COM12", "/dev/ttyS11"},
        {"COM0", ""},
        {"COM", ""},
        {"LPT1", ""},
        {"COM2x", ""},
        {"com2", ""},
    };
    for (const auto &r : rows) EXPECT_EQ(TSerialPorts::DeviceFor(r.name), r.device) << r.name;
}

TEST(TSerialPorts, AnAssignedDeviceTakesThePlaceOfTheDefault) {
    TSerialPorts::AssignDevice("COM2", "/dev/ttyUSB0");
    EXPECT_EQ(TSerialPorts::DeviceFor("COM2"), "/dev/ttyUSB0");
    // Assigning COM2 leaves the default mapping of every other name in place.
    EXPECT_EQ(TSerialPorts::DeviceFor("COM3"), "/dev/ttyS2");
    TSerialPorts::ClearAssignments();
    EXPECT_EQ(TSerialPorts::DeviceFor("COM2"), "/dev/ttyS1");
}

TEST(TSerialPorts, OpensThroughAScopedOpenerAndReportsMissingPorts) {
    auto script = std::make_shared<TFakeSerialPort::Script>();
    std::string asked;
    {
        TSerialPorts::ScopedOpener fake([&](const std::string &device) -> std::unique_ptr<TSerialPort> {
            asked = device;
            return std::make_unique<TFakeSerialPort>(script, device);
        });
        auto port = TSerialPorts::Open("COM5");
        ASSERT_TRUE(port);
        // The opener gets the resolved device, not the COM name: COM5 becomes /dev/ttyS4.
        EXPECT_EQ(asked, "/dev/ttyS4");
        EXPECT_EQ(port->Device(), "/dev/ttyS4");
    }
    // The fake opener's scope has ended, so these go through the default opening. LPT1 fails
    // before any device is tried, while COM9 fails at its assigned path with the system's message.
    // Both report ENOENT.
    const struct {
        const char *name;
        const char *message;
    } missing[] = {
        {"LPT1", "LPT1: no such port"},
        {"COM9", "/nonexistent/tty: No such file or directory"},
    };
    TSerialPorts::AssignDevice("COM9", "/nonexistent/tty");
    for (const auto &m : missing) {
        try {
            TSerialPorts::Open(m.name);
            ADD_FAILURE() << m.name << " opened";
        } catch (const ESerialError &e) {
            EXPECT_EQ(e.Code(), ENOENT) << m.name;
            EXPECT_EQ(e.Message().str(), m.message);
        }
    }
    TSerialPorts::ClearAssignments();
}

}  // namespace
