#include <gtest/gtest.h>

#include <ostream>

#include "TCommandLine.h"

namespace {

using Action = TCommandLine::Action;

struct Case {
    const char *name;
    std::vector<std::string> args;
    Action action;
    std::string port;
    bool demo;
    std::string snapshot;
    std::string error;
    bool strict = false;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

const Case kCases[] = {
    {"Nothing", {}, Action::Run, "", false, "", ""},
    {"Port", {"--port", "/dev/ttyUSB0"}, Action::Run, "/dev/ttyUSB0", false, "", ""},
    {"PortWithEquals", {"--port=/dev/ttyACM1"}, Action::Run, "/dev/ttyACM1", false, "", ""},
    {"Demo", {"--demo"}, Action::Run, "", true, "", ""},
    {"DemoSnapshot", {"--demo", "--snapshot", "out.png"}, Action::Run, "", true, "out.png", ""},
    {"SnapshotFirst", {"--snapshot=a.png", "--demo"}, Action::Run, "", true, "a.png", ""},
    {"Strict", {"--strict", "--port", "/dev/ttyUSB0"}, Action::Run, "/dev/ttyUSB0", false, "", "", true},
    {"StrictDemo", {"--demo", "--strict"}, Action::Run, "", true, "", "", true},
    {"Help", {"--help"}, Action::Help, "", false, "", ""},
    {"ShortHelp", {"-h"}, Action::Help, "", false, "", ""},
    {"HelpWinsOverOthers", {"--demo", "--help"}, Action::Help, "", true, "", ""},
    {"Version", {"--version"}, Action::Version, "", false, "", ""},
    {"ShortVersion", {"-V"}, Action::Version, "", false, "", ""},
    {"UnknownOption", {"--colour"}, Action::Error, "", false, "", "unknown option '--colour'"},
    {"UnknownShortOption", {"-x"}, Action::Error, "", false, "", "unknown option '-x'"},
    {"StrayArgument", {"COM2"}, Action::Error, "", false, "", "unexpected argument 'COM2'"},
    {"PortWithoutDevice", {"--port"}, Action::Error, "", false, "", "option '--port' needs a device"},
    {"PortEmpty", {"--port="}, Action::Error, "", false, "", "option '--port' needs a device"},
    {"SnapshotWithoutFile", {"--demo", "--snapshot"}, Action::Error, "", true, "", "option '--snapshot' needs a file name"},
    {"SnapshotWithoutDemo", {"--snapshot", "x.png"}, Action::Error, "", false, "x.png", "option '--snapshot' only works with '--demo'"},
    {"DemoAndPort", {"--demo", "--port", "/dev/ttyS0"}, Action::Error, "/dev/ttyS0", true, "", "options '--demo' and '--port' exclude each other"},
};

class CommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, Parses) {
    const Case &c = GetParam();
    const TCommandLine parsed = TCommandLine::Parse(c.args);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.error, c.error);
    if (c.action == Action::Error) return;
    EXPECT_EQ(parsed.port, c.port);
    EXPECT_EQ(parsed.demo, c.demo);
    EXPECT_EQ(parsed.snapshot, c.snapshot);
    EXPECT_EQ(parsed.strict, c.strict);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &p) { return std::string(p.param.name); });

TEST(CommandLineUsageTest, NamesEveryOption) {
    const std::string usage = TCommandLine::Usage("roundness");
    EXPECT_EQ(usage.rfind("Usage: roundness ", 0), 0u);
    for (const char *option : {"--port DEVICE", "--demo", "--snapshot FILE", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
