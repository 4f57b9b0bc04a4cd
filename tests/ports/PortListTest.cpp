#include <gtest/gtest.h>

#include <regex>

#include "PortList.h"
#include "UdevPortSource.h"

namespace {

class TablePortSource : public PortSource {
public:
    explicit TablePortSource(std::vector<Device> d) : devices(std::move(d)) {}
    std::vector<Device> Devices(Failure &) const override { return devices; }
    std::vector<Device> devices;
};

// What udev reports on a machine with a USB adapter, a CDC modem, one real
// on-board UART and the usual consoles.
TEST(PortListTest, NamesEachPortByItsStableNameAndLeavesOutWhatIsNoPort) {
    const TablePortSource source({
        {"/dev/tty0", {}, true, "", "", "", ""},
        {"/dev/console", {}, true, "", "", "", ""},
        {"/dev/ttyS1", {}, false, "0", "", "", ""},  // serial core, no UART behind it
        {"/dev/ttyUSB0",
         {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0",
          "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
         false,
         "",
         "Future Technology Devices International, Ltd",
         "FT232 Serial (UART) IC",
         "A50285BI"},
        {"/dev/ttyS0", {}, false, "4", "", "", ""},  // a 16550A
        {"/dev/ttyACM0", {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:3:1.0"}, false, "", "Arduino SA", "Uno R3", ""},
    });
    Failure why;
    const std::vector<PortList::Port> ports = PortList::List(source, why);
    EXPECT_FALSE(why);
    std::vector<std::string> lines;
    for (const PortList::Port &port : ports) lines.push_back(PortList::Line(port));
    const std::vector<std::string> expected = {
        "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0\t/dev/ttyUSB0\t"
        "Future Technology Devices International, Ltd FT232 Serial (UART) IC A50285BI",
        "/dev/ttyACM0\t/dev/ttyACM0\tArduino SA Uno R3",
        "/dev/ttyS0\t/dev/ttyS0",
    };
    EXPECT_EQ(lines, expected);
}

// The gauge as the part rows name it: by the port's stable name with the
// adapter's serial number, however the port was opened; a port udev does not
// list (a pseudo-terminal) as it was opened.
TEST(PortListTest, TheGaugeIsNamedByItsStablePortAndTheAdaptersSerialNumber) {
    const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    const std::vector<PortList::Port> ports = {
        {byId, "/dev/ttyUSB0", "FTDI FT232 A50285BI", "A50285BI"},
        {"/dev/ttyACM0", "/dev/ttyACM0", "Arduino SA Uno R3", ""},
    };
    const struct {
        std::string opened, device, gauge;
    } cases[] = {
        {byId, "/dev/ttyUSB0", byId + " (serial A50285BI)"},
        {"/dev/ttyUSB0", "", byId + " (serial A50285BI)"},
        {"/dev/ttyACM0", "", "/dev/ttyACM0"},
        {"/dev/pts/7", "", "/dev/pts/7"},
        {"/tmp/gauge-link", "/dev/pts/7", "/tmp/gauge-link"},
    };
    for (const auto &c : cases) EXPECT_EQ(PortList::GaugeName(ports, c.opened, c.device), c.gauge) << c.opened;
}

TEST(PortListTest, NoPortsIsAnEmptyList) {
    Failure why;
    EXPECT_TRUE(PortList::List(TablePortSource({{"/dev/tty1", {}, true, "", "", "", ""}}), why).empty());
}

// The real machine: whatever it has, udev lists it without an error, and
// no console or pseudo-terminal is among the ports.
TEST(PortListTest, UdevListsThisMachinesPorts) {
    std::vector<PortList::Port> ports;
    Failure why;
    ports = PortList::List(UdevPortSource(), why);
    ASSERT_FALSE(why) << static_cast<int>(why.code);
    static const std::regex notAPort(R"(/dev/(tty[0-9]*|console|ptmx|pts/.*))");
    for (const PortList::Port &port : ports) {
        EXPECT_EQ(port.device.rfind("/dev/", 0), 0u) << port.device;
        EXPECT_FALSE(std::regex_match(port.device, notAPort)) << port.device;
    }
}

}  // namespace
