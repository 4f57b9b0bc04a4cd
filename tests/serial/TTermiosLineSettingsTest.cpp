#include <gtest/gtest.h>

#include <cerrno>

#include "TTermiosLineSettings.h"

namespace {

struct Row {
    unsigned long baud;
    int byteSize, parity, stopBits;
    int error;  // 0 or EINVAL
    speed_t speed;
    tcflag_t size, parityFlags, stop;
};

const Row kRows[] = {
    // The gauge: 9600 7E2.
    {9600, 7, 2, 2, 0, B9600, CS7, PARENB, CSTOPB},
    {19200, 8, 0, 0, 0, B19200, CS8, 0, 0},
    {50, 5, 1, 1, 0, B50, CS5, PARENB | PARODD, CSTOPB},              // 1.5 stop bits only with 5 bits
    {115200, 6, 3, 0, 0, B115200, CS6, PARENB | CMSPAR | PARODD, 0},  // mark
    {4000000, 8, 4, 2, 0, B4000000, CS8, PARENB | CMSPAR, CSTOPB},    // space
    {300, 5, 0, 0, 0, B300, CS5, 0, 0},
    // Refused: what the driver interface cannot express.
    {9601, 8, 0, 0, EINVAL, 0, 0, 0, 0},  // not a termios speed
    {0, 8, 0, 0, EINVAL, 0, 0, 0, 0},
    {9600, 4, 0, 0, EINVAL, 0, 0, 0, 0},  // character sizes are 5 to 8
    {9600, 9, 0, 0, EINVAL, 0, 0, 0, 0},
    {9600, 8, 5, 0, EINVAL, 0, 0, 0, 0},  // no such parity
    {9600, 8, 0, 3, EINVAL, 0, 0, 0, 0},  // no such stop bits
    {9600, 8, 0, 1, EINVAL, 0, 0, 0, 0},  // 1.5 stop bits with 8 bits
    {9600, 5, 0, 2, EINVAL, 0, 0, 0, 0},  // a UART sends 1.5, not 2, with 5 bits
};

TEST(TTermiosLineSettings, MapsEachSettingOntoTermiosFlags) {
    for (const Row &r : kRows) {
        SCOPED_TRACE(testing::Message() << r.baud << " " << r.byteSize << " parity " << r.parity << " stop "
                                        << r.stopBits);
        termios tio{};
        // Settings the component does not name must survive.
        tio.c_cflag = CRTSCTS | CLOCAL | HUPCL | CS8 | PARENB | PARODD | CSTOPB;
        tio.c_iflag = ICRNL | IXON | IXOFF;
        tio.c_oflag = OPOST | ONLCR;
        tio.c_lflag = ECHO | ICANON | ISIG;
        const termios before = tio;
        TDeviceControlBlock dcb;
        dcb.BaudRate = r.baud;
        dcb.ByteSize = static_cast<std::uint8_t>(r.byteSize);
        dcb.Parity = static_cast<std::uint8_t>(r.parity);
        dcb.StopBits = static_cast<std::uint8_t>(r.stopBits);

        ASSERT_EQ(TTermiosLineSettings::Apply(tio, dcb), r.error);
        if (r.error) {
            EXPECT_EQ(tio.c_cflag, before.c_cflag) << "a refused setting leaves the line alone";
            continue;
        }
        EXPECT_EQ(cfgetospeed(&tio), r.speed);
        EXPECT_EQ(cfgetispeed(&tio), r.speed);
        EXPECT_EQ(tio.c_cflag & CSIZE, r.size);
        EXPECT_EQ(tio.c_cflag & (PARENB | PARODD | CMSPAR), r.parityFlags);
        EXPECT_EQ(tio.c_cflag & CSTOPB, r.stop);
        EXPECT_TRUE(tio.c_cflag & CREAD);
        EXPECT_EQ(tio.c_cflag & (CRTSCTS | HUPCL), before.c_cflag & (CRTSCTS | HUPCL));
        EXPECT_TRUE(tio.c_cflag & CLOCAL);
        EXPECT_TRUE(tio.c_iflag & IXOFF) << "flow control is the driver's";
        // Raw: bytes pass unchanged.
        EXPECT_FALSE(tio.c_iflag & (ICRNL | IXON));
        EXPECT_FALSE(tio.c_oflag & OPOST);
        EXPECT_FALSE(tio.c_lflag & (ECHO | ICANON | ISIG));
    }
}

// The modem lines are ignored whatever the driver had; the hang-up on close
// and the flow control stay as the driver had them, on or off.
TEST(TTermiosLineSettings, SetsClocalAndKeepsHupclAndFlowControl) {
    for (const tcflag_t driver :
         {tcflag_t{0}, tcflag_t{HUPCL | CRTSCTS}, tcflag_t{HUPCL}, tcflag_t{CLOCAL | CRTSCTS}}) {
        SCOPED_TRACE(testing::Message() << "driver flags 0" << std::oct << driver);
        termios tio{};
        tio.c_cflag = driver | CS8;
        tio.c_iflag = driver & CRTSCTS ? IXOFF : 0;
        TDeviceControlBlock dcb;
        dcb.BaudRate = 9600;
        dcb.ByteSize = 7;
        dcb.Parity = 2;
        dcb.StopBits = 2;
        ASSERT_EQ(TTermiosLineSettings::Apply(tio, dcb), 0);
        EXPECT_TRUE(tio.c_cflag & CLOCAL);
        EXPECT_EQ(tio.c_cflag & (HUPCL | CRTSCTS), driver & (HUPCL | CRTSCTS));
        EXPECT_EQ(tio.c_iflag & IXOFF, driver & CRTSCTS ? tcflag_t{IXOFF} : 0);
    }
}

TEST(TTermiosLineSettings, SpeedTableRoundTrips) {
    for (unsigned long baud : {50UL, 9600UL, 19200UL, 115200UL, 921600UL, 4000000UL}) {
        speed_t code;
        ASSERT_TRUE(TTermiosLineSettings::SpeedCode(baud, code)) << baud;
        EXPECT_EQ(TTermiosLineSettings::BaudOf(code), baud);
    }
    speed_t code;
    EXPECT_FALSE(TTermiosLineSettings::SpeedCode(14400, code));
}

}  // namespace
