#include <gtest/gtest.h>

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
}  // namespace
