/*
 * Checks TComThread's defaults, the stop-bits and data-bits rules its setters enforce, writing
 * stored properties by name, palette registration and destruction by an owner, all without opening
 * a port. Read gathers the settings into one Settings value so a test states the whole expected
 * configuration in a single comparison. Setter rows run on fresh uninitialised components, so only
 * the combination rule can refuse a write.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TComponentPalette.h"
#include "comthread.h"

using namespace ComThread;

namespace {

struct Settings {
    unsigned long bufSize, baud;
    unsigned dataBits;
    TParity parity;
    TStopBits stopBits;
    unsigned port;
    unsigned long packetSize, timeout;
    bool operator==(const Settings &) const = default;
};

// Field order follows Settings, so the brace lists in the tests give values in this order.
Settings Read(const TComThread &c) {
    return {c.BufSize(), c.Baud(), c.DataBits(), c.Parity(), c.StopBits(), c.Port(), c.PacketSize(), c.Timeout()};
}

TEST(TComThreadSettings, ANewComponentHasTheDefaults) {
    TComThread c(nullptr);
    // Buffer 128, 19200 baud, 8 data bits, no parity, one stop bit, port 1, packet size 80,
    // timeout 100.
    EXPECT_EQ(Read(c), (Settings{128, 19200, 8, none, s1, 1, 80, 100}));
    EXPECT_FALSE(c.Connected());
    EXPECT_TRUE(c.ErrorText().IsEmpty());
    EXPECT_FALSE(c.Reading());
}

// Each writer checked on an uninitialised component; the ones refused for
// the stop-bits combination keep the old value.
struct WriterRow {
    const char *what;
    // Brings the component into the row's starting state before write runs.
    std::function<void(TComThread &)> prepare;
    std::function<void(TComThread &)> write;
    const char *error;  // nullptr: accepted
    // Checked whether or not write threw, so a refused write must leave the earlier value in
    // place.
    std::function<bool(const TComThread &)> holds;
};

TEST(TComThreadSettings, WritersCheckTheStopBitsCombination) {
    const char *combo = "1.5 Stop Bits with 6,7, or 8 Data Bits is an invalid combination";
    const WriterRow rows[] = {
        {"1.5 stop bits with 5 data bits", [](TComThread &c) { c.SetDataBits(5); },
         [](TComThread &c) { c.SetStopBits(s1_5); }, nullptr, [](const TComThread &c) { return c.StopBits() == s1_5; }},
        {"6 data bits with 1.5 stop bits",
         [](TComThread &c) {
             // 1.5 stop bits are accepted only with 5 data bits, so data bits are lowered first.
             c.SetDataBits(5);
             c.SetStopBits(s1_5);
         },
         [](TComThread &c) { c.SetDataBits(6); }, combo, [](const TComThread &c) { return c.DataBits() == 5; }},
        {"1.5 stop bits with 8 data bits", [](TComThread &) {}, [](TComThread &c) { c.SetStopBits(s1_5); }, combo,
         [](const TComThread &c) { return c.StopBits() == s1; }},
        {"2 stop bits with 8 data bits", [](TComThread &) {}, [](TComThread &c) { c.SetStopBits(s2); }, nullptr,
         [](const TComThread &c) { return c.StopBits() == s2; }},
        {"5 data bits with 1.5 stop bits",
         [](TComThread &c) {
             // Same start as the refused row above; setting 5 again keeps the combination valid
             // and is accepted.
             c.SetDataBits(5);
             c.SetStopBits(s1_5);
         },
         [](TComThread &c) { c.SetDataBits(5); }, nullptr, [](const TComThread &c) { return c.DataBits() == 5; }},
        // No range checks: the driver refuses what it cannot do.
        {"any speed", [](TComThread &) {}, [](TComThread &c) { c.SetBaud(12345); }, nullptr,
         [](const TComThread &c) { return c.Baud() == 12345; }},
        {"port 12", [](TComThread &) {}, [](TComThread &c) { c.SetPort(12); }, nullptr,
         [](const TComThread &c) { return c.Port() == 12; }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh component per row so no setting carries over.
        TComThread c(nullptr);
        r.prepare(c);
        if (r.error) {
            try {
                r.write(c);
                ADD_FAILURE() << "accepted";
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message().str(), r.error);
            }
        } else {
            EXPECT_NO_THROW(r.write(c));
        }
        EXPECT_TRUE(r.holds(c));
    }
}

TEST(TComThreadSettings, StoredPropertiesGoThroughTheWriters) {
    TComThread c(nullptr);
    // Stored values pass through the same setters, so the combination rule applies to them too.
    c.WriteProperty("Baud", TStoredValue::Int(9600));
    c.WriteProperty("DataBits", TStoredValue::Int(7));
    c.WriteProperty("Parity", TStoredValue::Ident("even"));
    c.WriteProperty("StopBits", TStoredValue::Ident("s2"));
    c.WriteProperty("Port", TStoredValue::Int(2));
    c.WriteProperty("Timeout", TStoredValue::Int(200));
    // Properties not written keep their defaults: buffer 128 and packet size 80.
    EXPECT_EQ(Read(c), (Settings{128, 9600, 7, even, s2, 2, 80, 200}));
    // An identifier that is not a parity value and a property name the component lacks both throw.
    EXPECT_THROW(c.WriteProperty("Parity", TStoredValue::Ident("sometimes")), Exception);
    EXPECT_THROW(c.WriteProperty("Speed", TStoredValue::Int(1)), Exception);
    // Data bits are 7 from above, so 1.5 stop bits break the combination rule.
    EXPECT_THROW(c.WriteProperty("StopBits", TStoredValue::Ident("s1_5")), Exception) << "7 data bits";
}

TEST(TComThreadSettings, ARegisteredComponentIsOfferedOnTheExtrasPage) {
    // After Register the palette offers TComThread on the Extras page.
    Register();
    EXPECT_EQ(TComponentPalette::PageOf("TComThread").str(), "Extras");
}

TEST(TComThreadSettings, TheOwnerDestroysTheComponent) {
    struct Probe : TComThread {
        bool *gone;
        Probe(TComponent *owner, bool *flag) : TComThread(owner), gone(flag) {}
        // Sets the caller's flag when the owner destroys this object.
        ~Probe() override { *gone = true; }
    };
    bool gone = false;
    {
        TComponent owner(nullptr);
        // The owner takes the new object, lists it as its one component and destroys it when the
        // owner leaves scope; nothing here deletes it.
        new Probe(&owner, &gone);
        EXPECT_EQ(owner.Components().size(), 1u);
    }
    EXPECT_TRUE(gone);
}

}  // namespace
