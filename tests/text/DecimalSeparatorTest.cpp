/*
 * Checks that the decimal separator and the default FloatToStr output follow the locale variables
 * a process starts with. It does this by running the probe program in a child process for each
 * table case and comparing the probe's one-line report. Each child's environment is this process's
 * own environment with every locale variable removed and the case's variables added, so the host's
 * locale never leaks in. Cases that need the German locale are skipped unless newlocale loads it
 * with a comma as radix. The last test ties the default FloatToStr format to whatever
 * DecimalSeparator returns in this process.
 */
#include <gtest/gtest.h>

#include <langinfo.h>
#include <locale.h>

#include <chrono>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SysUtils.h"

// Declared here because runProbe walks the environment entry by entry to find the locale variables
// it must remove.
extern char **environ;

namespace {

constexpr const char *kGerman = "de_DE.UTF-8";

bool germanLocaleInstalled() {
    // Only the numeric category is loaded, into a separate locale object, so the test process's
    // global locale is untouched.
    locale_t german = newlocale(LC_NUMERIC_MASK, kGerman, nullptr);
    if (german == nullptr) return false;
    // An installed locale whose radix is not a comma counts as missing too, since every German
    // case expects a comma.
    const bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, german), ",") == 0;
    freelocale(german);
    return comma;
}

bool isLocaleVariable(const std::string &name) {
    // rfind at position 0 is a prefix test, so LC_ALL, LC_NUMERIC and any other LC_ name all
    // match.
    return name.rfind("LC_", 0) == 0 || name == "LANG" || name == "LANGUAGE";
}

struct ProbeResult {
    int exitCode = -1;
    std::string output;
};

// Runs the probe with this process's environment minus every locale
// variable, plus the given ones.
ProbeResult runProbe(const std::vector<std::string> &localeVariables, const std::string &switchTo) {
    ChildProcess::Options options;
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // A nullopt value marks the variable for removal from the child's environment.
        if (isLocaleVariable(name)) options.environment[name] = std::nullopt;
    }
    for (const std::string &variable : localeVariables) {
        const auto eq = variable.find('=');
        // The case's variables are written after the removals, so a name removed above and given
        // here ends up with the case's value.
        options.environment[variable.substr(0, eq)] = variable.substr(eq + 1);
    }
    std::vector<std::string> argv{SEPARATOR_PROBE};
    if (!switchTo.empty()) argv.push_back(switchTo);

    ProbeResult result;
    ChildProcess probe(argv, options);
    // A probe that does not finish within 30 seconds leaves exitCode at -1, which the test's
    // ASSERT_EQ against 0 then reports.
    if (!probe.Wait(std::chrono::seconds(30))) return result;
    result.exitCode = probe.ExitCode();
    result.output = probe.Stdout();
    return result;
}

struct EnvironmentCase {
    const char *what;
    std::vector<std::string> variables;
    std::string switchTo;  // locale the probe sets globally before formatting
    bool needsGerman;
    const char *expected;  // separator|FloatToStr(1.5)|global LC_NUMERIC afterwards
};

const EnvironmentCase kEnvironmentCases[] = {
    {"LC_NUMERIC German", {"LC_NUMERIC=de_DE.UTF-8", "LANG=C"}, "", true, ",|1,5|C"},
    {"LANG German", {"LANG=de_DE.UTF-8"}, "", true, ",|1,5|C"},
    {"LC_ALL overrides LC_NUMERIC", {"LC_ALL=C", "LC_NUMERIC=de_DE.UTF-8"}, "", true, ".|1.5|C"},
    {"LC_NUMERIC overrides LANG", {"LANG=de_DE.UTF-8", "LC_NUMERIC=C"}, "", true, ".|1.5|C"},
    {"global locale switched later is ignored", {"LC_NUMERIC=C"}, kGerman, true, ".|1.5|de_DE.UTF-8"},
    {"no locale variables", {}, "", false, ".|1.5|C"},
    {"unknown locale falls back to a point", {"LC_NUMERIC=xx_XX.NOPE"}, "", false, ".|1.5|C"},
};

void PrintTo(const EnvironmentCase &c, std::ostream *os) { *os << c.what; }

class DecimalSeparatorFromEnvironment : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(DecimalSeparatorFromEnvironment, ProbeReportsSeparator) {
    const EnvironmentCase &c = GetParam();
    if (c.needsGerman && !germanLocaleInstalled())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed; install the locales package and generate it";
    const ProbeResult r = runProbe(c.variables, c.switchTo);
    ASSERT_EQ(r.exitCode, 0) << c.what;
    EXPECT_EQ(r.output, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, DecimalSeparatorFromEnvironment, testing::ValuesIn(kEnvironmentCases));

TEST(DecimalSeparator, DefaultFormatUsesIt) {
    EXPECT_EQ(FloatToStr(-2.25).str(), std::string("-2") + DecimalSeparator() + "25");
}

}  // namespace
