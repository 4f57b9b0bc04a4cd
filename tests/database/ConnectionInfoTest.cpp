#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "ConnectionInfo.h"

namespace {
struct Case {
    const char *text;
    ConnectionInfo::Problem problem;
    const char *server;  // for a usable one
};

class ConnectionInfoTest : public testing::TestWithParam<Case> {};

TEST_P(ConnectionInfoTest, ParsedByLibpqAndRefusesPasswords) {
    const Case &c = GetParam();
    const ConnectionInfo info = ConnectionInfo::Parse(c.text);
    EXPECT_EQ(info.Trouble(), c.problem) << c.text;
    if (c.problem == ConnectionInfo::Problem::None) {
        EXPECT_EQ(info.Server(), c.server);
    }
    if (c.problem == ConnectionInfo::Problem::Syntax) {
        EXPECT_FALSE(info.Detail().empty());
    }
    // A password never survives into what is kept or shown.
    for (const auto &[key, value] : info.Options()) EXPECT_NE(key, "password");
    EXPECT_EQ(info.Server().find("secret"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConnectionInfoTest,
    testing::Values(Case{"postgresql://gauge@qa-server/quality?sslmode=verify-full", ConnectionInfo::Problem::None,
                         "gauge@qa-server/quality (sslmode verify-full)"},
                    Case{"host=qa-server port=5433 dbname=quality user=gauge", ConnectionInfo::Problem::None,
                         "gauge@qa-server:5433/quality"},
                    Case{"service=quality", ConnectionInfo::Problem::None, "service quality"},
                    Case{"postgresql://", ConnectionInfo::Problem::None, ""},
                    Case{"", ConnectionInfo::Problem::Empty, ""}, Case{"   ", ConnectionInfo::Problem::Empty, ""},
                    Case{"postgresql://gauge:secret@qa-server/quality", ConnectionInfo::Problem::Password, ""},
                    Case{"host=qa-server password=secret", ConnectionInfo::Problem::Password, ""},
                    Case{"postgresql://qa-server/quality?password=secret", ConnectionInfo::Problem::Password, ""},
                    Case{"host=qa-server password=''", ConnectionInfo::Problem::Password, ""},
                    Case{"host=qa-server nonsense=1", ConnectionInfo::Problem::Syntax, ""},
                    Case{"host='qa-server", ConnectionInfo::Problem::Syntax, ""},
                    Case{"postgresql://qa-server:notaport/x?sslmode=verify-full&bogus=1",
                         ConnectionInfo::Problem::Syntax, ""}));

// The link's own keepalives and user timeout go with every connection, a
// value the connection string gives kept; the user timeout follows the
// link's answer timeout.
TEST(ConnectionInfoLinkTest, KeepalivesAndUserTimeoutUnlessTheTextGivesThem) {
    struct LinkCase {
        const char *text;
        std::vector<std::pair<std::string, std::string>> expected;  // among the options
        const char *absent;                                         // never among them
    };
    using std::chrono::milliseconds;
    for (const LinkCase &c : {
             LinkCase{"host=qa-server",
                      {{"host", "qa-server"},
                       {"fallback_application_name", "roundness"},
                       {"keepalives", "1"},
                       {"keepalives_idle", "10"},
                       {"keepalives_interval", "5"},
                       {"keepalives_count", "3"},
                       {"tcp_user_timeout", "25000"}},
                      "application_name"},
             LinkCase{"postgresql://qa-server/q?keepalives_idle=60&tcp_user_timeout=0&application_name=lathe",
                      {{"keepalives_idle", "60"},
                       {"tcp_user_timeout", "0"},
                       {"keepalives", "1"},
                       {"application_name", "lathe"}},
                      "fallback_application_name"},
             LinkCase{"host=qa-server keepalives=0", {{"keepalives", "0"}, {"keepalives_count", "3"}}, "password"},
         }) {
        const auto options = ConnectionInfo::Parse(c.text).LinkOptions();
        for (const auto &want : c.expected)
            EXPECT_EQ(std::count(options.begin(), options.end(), want), 1) << c.text << ": " << want.first;
        for (const auto &[key, value] : options) {
            EXPECT_NE(key, c.absent) << c.text;
            EXPECT_EQ(std::count_if(options.begin(), options.end(), [&](const auto &o) { return o.first == key; }), 1)
                << c.text << ": " << key << " given twice";
        }
    }
    ConnectionInfo shorter = ConnectionInfo::Parse("host=qa-server");
    shorter.SetTimeouts(milliseconds(1500), milliseconds(4000));
    const auto options = shorter.LinkOptions();
    EXPECT_EQ(
        std::count(options.begin(), options.end(), std::pair<std::string, std::string>("tcp_user_timeout", "4000")), 1);
}
}  // namespace
