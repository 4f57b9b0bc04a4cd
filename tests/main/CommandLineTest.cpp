/*
 * Checks TCommandLine::Parse on argument lists. A table of cases runs as one parameterised test
 * per row, and separate tests cover station, usage, database and gauge-study options. Each case
 * fixes the expected action and the exact error text, so changing a parser message means changing
 * it here too. The other fields are compared only when parsing did not end in an error.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "Schema.h"
#include "TCommandLine.h"

namespace {

using Action = TCommandLine::Action;

// One row of the table; strict comes last with a default, so most rows can leave it out.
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

// Options appear in varied orders. HelpWinsOverOthers expects Help and still demo set, since demo
// is compared for every action but Error. Error rows also fill port, demo and snapshot, but those
// are never compared.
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
    {"ListPorts", {"--list-ports"}, Action::ListPorts, "", false, "", ""},
    {"HelpWinsOverListPorts", {"--list-ports", "--help"}, Action::Help, "", false, "", ""},
    {"UnknownOption", {"--colour"}, Action::Error, "", false, "", "unknown option '--colour'"},
    {"UnknownShortOption", {"-x"}, Action::Error, "", false, "", "unknown option '-x'"},
    {"StrayArgument", {"COM2"}, Action::Error, "", false, "", "unexpected argument 'COM2'"},
    {"PortWithoutDevice", {"--port"}, Action::Error, "", false, "", "option '--port' needs a device"},
    {"PortEmpty", {"--port="}, Action::Error, "", false, "", "option '--port' needs a device"},
    {"SnapshotWithoutFile",
     {"--demo", "--snapshot"},
     Action::Error,
     "",
     true,
     "",
     "option '--snapshot' needs a file name"},
    {"SnapshotWithoutDemo",
     {"--snapshot", "x.png"},
     Action::Error,
     "",
     false,
     "x.png",
     "option '--snapshot' only works with '--demo'"},
    {"DemoAndPort",
     {"--demo", "--port", "/dev/ttyS0"},
     Action::Error,
     "/dev/ttyS0",
     true,
     "",
     "options '--demo' and '--port' exclude each other"},
};

class CommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, Parses) {
    const Case &c = GetParam();
    const TCommandLine parsed = TCommandLine::Parse(c.args);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.error, c.error);
    // For an error only the action and the error text are compared.
    if (c.action == Action::Error) return;
    EXPECT_EQ(parsed.port, c.port);
    EXPECT_EQ(parsed.demo, c.demo);
    EXPECT_EQ(parsed.snapshot, c.snapshot);
    EXPECT_EQ(parsed.strict, c.strict);
}

// Each case's name becomes its test name, so names must be unique and made only of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &p) { return std::string(p.param.name); });

TEST(CommandLineStationTest, RecordsToleranceAndAutoNext) {
    // The value ".0025" is expected back as "0.0025", so Parse stores the tolerance as normalised
    // text rather than as a double.
    const TCommandLine all = TCommandLine::Parse({"--records", "/srv/r", "--tolerance=.0025", "--auto-next"});
    ASSERT_EQ(all.action, Action::Run) << all.error;
    EXPECT_EQ(all.records, "/srv/r");
    EXPECT_EQ(all.tolerance, "0.0025") << "kept as the exact decimal";
    EXPECT_TRUE(all.autoNext);
    EXPECT_FALSE(all.noRecords);

    // "--tolerance=" gives an empty tolerance, not an error, unlike "--tolerance" with no value
    // below.
    const TCommandLine none = TCommandLine::Parse({"--no-records", "--tolerance="});
    ASSERT_EQ(none.action, Action::Run) << none.error;
    EXPECT_TRUE(none.noRecords);
    EXPECT_EQ(none.tolerance, "") << "an empty tolerance is none, overriding the settings";

    // Each argument list must fail with exactly this text. The tolerance bound is exclusive: 0.1
    // itself is refused, and the text repeats the value given.
    const std::pair<std::vector<std::string>, std::string> errors[] = {
        {{"--records"}, "option '--records' needs a folder"},
        {{"--records", "/a", "--no-records"}, "options '--records' and '--no-records' exclude each other"},
        {{"--tolerance", "0.1"}, "option '--tolerance': the tolerance must be above 0 and below 0.1 mm, not 0.1"},
        {{"--tolerance", "abc"}, "option '--tolerance': 'abc' is not a number in mm"},
        {{"--tolerance"}, "option '--tolerance' needs a value in mm"},
    };
    for (const auto &[args, error] : errors) {
        const TCommandLine parsed = TCommandLine::Parse(args);
        EXPECT_EQ(parsed.action, Action::Error) << args[0];
        EXPECT_EQ(parsed.error, error);
    }
}

TEST(CommandLineUsageTest, NamesEveryOption) {
    const std::string usage = TCommandLine::Usage("roundness");
    // rfind at position 0 only matches at the start, so this checks that the usage begins with the
    // program name given.
    EXPECT_EQ(usage.rfind("Usage: roundness ", 0), 0u);
    for (const char *option : {"--port DEVICE", "--list-ports", "--demo", "--snapshot FILE", "--records DIR",
                               "--no-records", "--tolerance MM", "--auto-next", "--database CONNINFO", "--no-database",
                               "--database-schema", "--help", "--version", "roundness.conf"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(CommandLineDatabaseTest, ConnectionsPasswordsAndTheSchema) {
    struct Row {
        std::vector<std::string> args;
        Action action;
        std::string database;  // with Run
        std::string error;     // with Error: a part of the words
    };
    // A password inside the connection string is refused with a pointer to ~/.pgpass. The --from
    // value must lie from 1 to below Schema::kVersion, so both 0 and kVersion fail with text
    // containing "1 to".
    for (const Row &row : std::vector<Row>{
             {{"--database", "postgresql://gauge@qa/quality"}, Action::Run, "postgresql://gauge@qa/quality", ""},
             {{"--database=service=quality"}, Action::Run, "service=quality", ""},
             {{"--no-database"}, Action::Run, "", ""},
             {{"--database-schema"}, Action::DatabaseSchema, "", ""},
             {{"--database-schema", "--from", "1"}, Action::DatabaseSchema, "", ""},
             {{"--from", "1"}, Action::Error, "", "only works with '--database-schema'"},
             {{"--database-schema", "--from", std::to_string(Schema::kVersion)}, Action::Error, "", "1 to"},
             {{"--database-schema", "--from", "0"}, Action::Error, "", "1 to"},
             {{"--database"}, Action::Error, "", "needs a connection string"},
             {{"--database", "postgresql://gauge:secret@qa/quality"}, Action::Error, "", "~/.pgpass"},
             {{"--database", "host=qa bogus=1"}, Action::Error, "", "bogus"},
             {{"--database", "service=q", "--no-database"}, Action::Error, "", "exclude each other"},
         }) {
        const TCommandLine line = TCommandLine::Parse(row.args);
        EXPECT_EQ(line.action, row.action) << row.args[0];
        if (row.action == Action::DatabaseSchema) {
            // schemaFrom is set only when --from follows, which are the rows with three arguments.
            EXPECT_EQ(line.schemaFrom, row.args.size() == 3 ? std::optional<int>(1) : std::optional<int>());
        }
        if (row.action == Action::Run) {
            EXPECT_EQ(line.database.value_or(""), row.database);
            // noDatabase is expected only on the row that starts with --no-database.
            EXPECT_EQ(line.noDatabase, row.args[0] == "--no-database");
        }
        EXPECT_NE(line.error.find(row.error), std::string::npos) << line.error;
        EXPECT_EQ(line.error.find("secret"), std::string::npos);
    }
}

}  // namespace

TEST(CommandLineGaugeStudyTest, StudyOptionsAndTheirErrors) {
    // A study's tolerance is in the values' unit: 8 is no part's roundness tolerance, but a fine study's.
    const TCommandLine study =
        TCommandLine::Parse({"--gauge-study", "aiag.csv", "--type=2", "--tolerance", "8", "--alpha", "0.25", "--json"});
    ASSERT_EQ(study.action, Action::GaugeStudy) << study.error;
    EXPECT_EQ(study.gaugeStudy, "aiag.csv");
    EXPECT_EQ(study.studyType, 2);
    // 8 and 0.25 are exact in binary, so comparing long doubles for equality is sound here.
    EXPECT_EQ(study.studyTolerance, 8.0L);
    EXPECT_EQ(study.studyAlpha, 0.25L);
    // The study's tolerance goes into studyTolerance and leaves the part tolerance unset. The last
    // error row shows that the same 8 without --gauge-study is judged against the part range.
    EXPECT_FALSE(study.tolerance) << "not a part tolerance";
    EXPECT_TRUE(study.json);

    // A comma decimal, type 4, alpha 1 and a zero tolerance are all refused. A study-only option
    // without --gauge-study names every such option in one message.
    const std::pair<std::vector<std::string>, std::string> errors[] = {
        {{"--gauge-study", "s.csv", "--type", "4"}, "option '--type' needs the study's type: 1, 2 or 3"},
        {{"--gauge-study", "s.csv", "--alpha", "1"}, "option '--alpha' must be above 0 and below 1"},
        {{"--gauge-study", "s.csv", "--reference", "14,925"}, "option '--reference' needs a number with a '.' point"},
        {{"--gauge-study", "s.csv", "--tolerance", "0"},
         "option '--tolerance' with '--gauge-study' needs a number above 0"},
        {{"--type", "1"},
         "options '--type', '--reference', '--resolution', '--alpha' and '--pdf' only work with '--gauge-study'"},
        {{"--tolerance", "8"}, "option '--tolerance': the tolerance must be above 0 and below 0.1 mm, not 8"},
    };
    for (const auto &[args, error] : errors) {
        const TCommandLine parsed = TCommandLine::Parse(args);
        EXPECT_EQ(parsed.action, Action::Error) << args[0];
        EXPECT_EQ(parsed.error, error);
    }
}
